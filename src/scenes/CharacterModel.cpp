/*
 * Describes a character as a flat list of primitive pieces and builds a posed 3D model from it.
 * ModelPieces turns a CharacterDef into pieces, each with a joint name and a position relative to
 * that joint; BuildCharacterModel creates the rig, hangs each piece on its joint and adds the
 * animator. Because the list holds plain data, it can be read without creating objects, and
 * JointRestPosition supplies the joint positions needed to place the pieces then.
 */
#include "scenes/CharacterModel.h"

#include "engine/anim/Animator.h"
#include "engine/anim/RunnerPoses.h"
#include "engine/render/MeshRenderer.h"
#include "scenes/RunnerBuilder.h"

namespace scenes {
namespace {

using eng::GameObject;
using eng::PrimitiveType;
using glm::vec3;
using glm::vec4;
using Layer = ModelPiece::Layer;

constexpr vec4 kWhite{1, 1, 1, 1};
constexpr vec4 kPupil{0.08f, 0.08f, 0.12f, 1};
constexpr vec4 kCheek{1.0f, 0.55f, 0.6f, 1};

// Big round eyes with pupils, rosy cheeks and a smile, sized to the head.
void AddFace(std::vector<ModelPiece>& out, const race::CharacterDef& def) {
  // The face is laid out for a head of 0.56 and scaled from there: a head of 0.28 gives k = 0.5
  // and halves every offset and size.
  const float k = def.head / 0.56f;
  // Slightly less than the radius, so the head ball dips a little below its joint and leaves no
  // gap at the neck.
  const float centre = def.head * 0.48f;
  out.push_back({"head",
                 "HeadBall",
                 PrimitiveType::Sphere,
                 {0, centre, 0},
                 vec3(def.head),
                 {},
                 def.skin,
                 Layer::Head});
  for (float x : {-0.11f, 0.11f}) {
    // Mirrors the eyes about the middle and sets them forward on +z, the side the character faces.
    const float ex = x * k, ey = centre + 0.04f * k, ez = 0.22f * k;
    out.push_back({"head",
                   "Eye",
                   PrimitiveType::Sphere,
                   {ex, ey, ez},
                   vec3(0.15f, 0.18f, 0.1f) * k,
                   {},
                   kWhite,
                   Layer::Face});
    // Centred on the front of the eye: at k = 1 that is 0.22 + 0.05 = 0.27, so half of the pupil
    // stands out and stays visible.
    out.push_back({"head",
                   "Pupil",
                   PrimitiveType::Sphere,
                   {ex, ey, ez + 0.05f * k},
                   vec3(0.08f, 0.1f, 0.05f) * k,
                   {},
                   kPupil,
                   Layer::Face});
    // Further out than the eye and lower down: at k = 1 the cheeks are at about 0.18 to each side.
    out.push_back({"head",
                   "Cheek",
                   PrimitiveType::Sphere,
                   {ex * 1.65f, centre - 0.07f * k, 0.21f * k},
                   vec3(0.08f, 0.05f, 0.04f) * k,
                   {},
                   kCheek,
                   Layer::Face});
  }
  out.push_back({"head",
                 "Smile",
                 PrimitiveType::Box,
                 {0, centre - 0.1f * k, 0.265f * k},
                 vec3(0.12f, 0.025f, 0.02f) * k,
                 {},
                 kPupil,
                 Layer::Face});
}

// Any name not listed, "head" included, gives the head joint.
GameObject* JointOf(const eng::RunnerRig& rig, const std::string& name) {
  if (name == "hips") return rig.hips;
  if (name == "torso") return rig.torso;
  if (name == "armL") return rig.armL;
  if (name == "armR") return rig.armR;
  if (name == "legL") return rig.legL;
  if (name == "legR") return rig.legR;
  return rig.head;
}

}  // namespace

PrimitiveType PrimitiveOf(race::CharacterPart::Shape shape) {
  switch (shape) {
    case race::CharacterPart::Shape::Box:
      return PrimitiveType::Box;
    case race::CharacterPart::Shape::Capsule:
      return PrimitiveType::Capsule;
    case race::CharacterPart::Shape::Cylinder:
      return PrimitiveType::Cylinder;
    case race::CharacterPart::Shape::Cone:
      return PrimitiveType::Cone;
    case race::CharacterPart::Shape::Sphere:
      break;
  }
  // Sphere leaves the switch to end here, as does a value outside the enum, so every input yields
  // a shape.
  return PrimitiveType::Sphere;
}

// Adds the rig's offsets along the chain: torso above hips, head and arms from the torso, legs
// from the hips. The result is in the model's own units, without kModelScale.
glm::vec3 JointRestPosition(const std::string& joint) {
  using P = eng::RunnerParts;
  const vec3 hips{0, P::kHipsHeight, 0};
  const vec3 torso = hips + vec3(0, P::kTorsoRise, 0);
  if (joint == "hips") return hips;
  if (joint == "torso") return torso;
  if (joint == "head") return torso + vec3(0, P::kHeadRise, 0);
  if (joint == "armL") return torso + vec3(-P::kShoulderWidth, P::kShoulderRise, 0);
  if (joint == "armR") return torso + vec3(P::kShoulderWidth, P::kShoulderRise, 0);
  if (joint == "legL") return hips + vec3(-P::kHipWidth, 0, 0);
  if (joint == "legR") return hips + vec3(P::kHipWidth, 0, 0);
  return hips;
}

std::vector<ModelPiece> ModelPieces(const race::CharacterDef& def) {
  std::vector<ModelPiece> out;
  // Every leg ends just above the shoe, so the feet stand where the body's collider ends.
  const float legCentre = -0.82f + def.legScale.y;
  for (const char* leg : {"legL", "legR"}) {
    out.push_back({leg,
                   "Leg",
                   PrimitiveType::Capsule,
                   {0, legCentre, 0},
                   def.legScale,
                   {},
                   def.trim,
                   Layer::Body});
    out.push_back({leg,
                   "Shoe",
                   PrimitiveType::Box,
                   {0, -0.86f, 0.07f},
                   {0.22f, 0.14f, 0.34f},
                   {},
                   def.shoes,
                   Layer::Body});
  }
  out.push_back({"hips",
                 "Pelvis",
                 PrimitiveType::Sphere,
                 {0, 0, 0},
                 {0.46f, 0.3f, 0.36f},
                 {},
                 def.trim,
                 Layer::Body});
  out.push_back({"torso",
                 "Chest",
                 PrimitiveOf(def.chest),
                 def.chestPos,
                 def.chestScale,
                 {},
                 def.main,
                 Layer::Body});
  // The full length of the arm capsule, twice its y scale. For a scale of 0.25 it is 0.5: the arm
  // is centred at -0.26, ends at -0.51, and the hand sits at -0.55 over that end.
  const float armDrop = def.armScale.y * 2.0f;
  for (const char* arm : {"armL", "armR"}) {
    out.push_back({arm,
                   "Arm",
                   PrimitiveType::Capsule,
                   {0, -armDrop * 0.52f, 0},
                   def.armScale,
                   {},
                   def.main,
                   Layer::Body});
    out.push_back({arm,
                   "Hand",
                   PrimitiveType::Sphere,
                   {0, -armDrop * 1.1f, 0},
                   vec3(0.17f),
                   {},
                   def.skin,
                   Layer::Body});
  }
  // Pushed after the body and before the accessories, so the list keeps that order.
  AddFace(out, def);
  for (const race::CharacterPart& p : def.parts) {
    // Capes, wings, tails and backpacks hang behind the body.
    const Layer layer = p.pos.z < -0.12f ? Layer::Back : Layer::Accessory;
    out.push_back({p.joint, "Accessory", PrimitiveOf(p.shape), p.pos, p.scale, p.rot,
                   def.Colour(p.colour), layer});
  }
  return out;
}

GameObject& BuildCharacterModel(GameObject& parent, const race::CharacterDef& def) {
  GameObject& model = GameObject::Create("Model", &parent);
  model.transform().SetLocalScale(vec3(kModelScale));
  // The rig has to exist before the loop, since each piece is created as a child of one of its
  // joints.
  eng::RunnerRig rig = eng::BuildRunnerRig(model);
  // Only the joint, shape, transform and colour are used here; the piece's layer plays no part in
  // the 3D model.
  for (const ModelPiece& p : ModelPieces(def)) {
    GameObject& part = GameObject::Create(p.name, JointOf(rig, p.joint));
    // Relative to the joint, so the piece follows when the joint is turned.
    part.transform().SetLocalPosition(p.pos);
    part.transform().SetLocalScale(p.scale);
    if (p.rot != vec3(0.0f)) part.transform().SetLocalEulerAngles(p.rot);
    auto& mesh = part.AddComponent<eng::MeshRenderer>(p.shape, p.colour);
    mesh.material().specular = 0.35f;
  }
  // The animator goes on the model root, above all the joints.
  model.AddComponent<eng::Animator>(eng::RunnerController());
  return model;
}

}  // namespace scenes
