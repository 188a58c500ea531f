#pragma once
// MeshRenderer: draws a mesh with a material at its object's transform. Copies made by
// Instantiate share the material until one of them asks for its own with material().

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderList.h"

namespace eng {

class MeshRenderer : public ComponentT<MeshRenderer> {
 public:
  MeshRenderer();
  /// A renderer of a built-in shape in one colour.
  explicit MeshRenderer(PrimitiveType primitive, glm::vec4 color = glm::vec4(1.0f));
  MeshRenderer(MeshRef mesh, std::shared_ptr<Material> material);
  MeshRenderer(const MeshRenderer& other);
  ~MeshRenderer() override;

  bool IsBehaviour() const override { return false; }
  bool OnlyShows() const override { return true; }

  const MeshRef& mesh() const { return mesh_; }
  void SetMesh(MeshRef mesh) { mesh_ = std::move(mesh); }
  void SetMesh(PrimitiveType primitive) { mesh_ = PrimitiveMesh(primitive); }

  /// This renderer's own material: the first call detaches it from the shared one.
  Material& material();
  /// The material possibly shared with other renderers; editing it changes all of them.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m);

  /// Shorthands for the material's colour (detaching it like material()).
  void SetColor(glm::vec4 color) { material().color = color; }
  glm::vec4 color() const { return material_->color; }

  void OnEnable() override;
  void OnDisable() override;

  RenderListSlot renderSlot;  // engine-internal

 private:
  MeshRef mesh_;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace eng
