// Registration of the render components in their live lists, and their small accessors.
#include "engine/core/GameObject.h"

#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace eng {

// --- MeshRenderer -----------------------------------------------------------------------------

MeshRenderer::MeshRenderer()
    : mesh_(PrimitiveMesh(PrimitiveType::Box)), material_(std::make_shared<Material>()) {}

// The material is created here and nobody else holds it, so it counts as owned: material() edits
// it in place, and copies of this renderer get their own clone.
MeshRenderer::MeshRenderer(PrimitiveType primitive, glm::vec4 color)
    : mesh_(PrimitiveMesh(primitive)), material_(Material::Colored(color)), ownsMaterial_(true) {}

MeshRenderer::MeshRenderer(MeshRef mesh, std::shared_ptr<Material> material)
    : mesh_(std::move(mesh)), material_(std::move(material)) {
  // color() and material() dereference the pointer unchecked, so null is replaced by a default
  // material. Ownership stays false, so a material passed in is cloned before material() first
  // hands it out for editing.
  if (!material_) material_ = std::make_shared<Material>();
}

// A copy shares a shared material and gets its own copy of an own one.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentT<MeshRenderer>(other),
      mesh_(other.mesh_),
      material_(other.ownsMaterial_ ? std::make_shared<Material>(*other.material_)
                                    : other.material_),
      ownsMaterial_(other.ownsMaterial_) {}

// The list holds raw pointers, so the renderer must leave it before it dies. After OnDisable this
// does nothing.
MeshRenderer::~MeshRenderer() { RenderList<MeshRenderer>::Remove(*this); }

Material& MeshRenderer::material() {
  if (!ownsMaterial_) {
    // Renderers sharing the old material keep it unchanged; only this one moves to the clone.
    material_ = std::make_shared<Material>(*material_);
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = m ? std::move(m) : std::make_shared<Material>();
  // Even the default made for null counts as shared, so the next material() call clones it.
  ownsMaterial_ = false;
}

void MeshRenderer::OnEnable() { RenderList<MeshRenderer>::Add(*this); }
void MeshRenderer::OnDisable() { RenderList<MeshRenderer>::Remove(*this); }

// --- Light ------------------------------------------------------------------------------------

Light::~Light() { RenderList<Light>::Remove(*this); }
void Light::OnEnable() { RenderList<Light>::Add(*this); }
void Light::OnDisable() { RenderList<Light>::Remove(*this); }

glm::vec3 Light::direction() const { return transform().forward(); }

// The front is not always the light enabled earliest, because Remove fills a gap with the last
// item: with A, B and C listed, disabling A puts C in front.
Light* Light::main() {
  auto& items = RenderList<Light>::Items();
  return items.empty() ? nullptr : items.front();
}

// The settings live in the current EngineContext, and changes through the reference affect that
// engine only.
RenderSettings& RenderSettings::Current() { return EngineContext::Current().Get<RenderSettings>(); }

// --- SpriteRenderer and TextMesh ------------------------------------------------------------

SpriteRenderer::~SpriteRenderer() { RenderList<SpriteRenderer>::Remove(*this); }
void SpriteRenderer::OnEnable() { RenderList<SpriteRenderer>::Add(*this); }
void SpriteRenderer::OnDisable() { RenderList<SpriteRenderer>::Remove(*this); }

TextMesh::~TextMesh() { RenderList<TextMesh>::Remove(*this); }
void TextMesh::OnEnable() { RenderList<TextMesh>::Add(*this); }
void TextMesh::OnDisable() { RenderList<TextMesh>::Remove(*this); }

}  // namespace eng
