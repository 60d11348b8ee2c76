#include "content/CustomerFaces.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Rendering.h"
#include "platform/SceneObject.h"

namespace content {

namespace {

// Eyes and mouth are drawn by the same shader as the customers' skins, in fixed colours.
std::shared_ptr<engine::Material> FaceMaterial(const char* name, engine::Color color) {
    auto material = std::make_shared<engine::Material>(name, "Pelmora/Skin");
    material->SetColor(color);
    return material;
}

}  // namespace

void AddCustomerFace(engine::SceneObject& head, const ModelDef& face, const std::vector<ModelDef>& hair) {
    static const std::shared_ptr<engine::Material> white = FaceMaterial("CustomerEyeWhite", {0.97f, 0.97f, 0.97f, 1});
    static const std::shared_ptr<engine::Material> pupil = FaceMaterial("CustomerEyePupil", {0.08f, 0.07f, 0.1f, 1});
    static const std::shared_ptr<engine::Material> mouth = FaceMaterial("CustomerMouth", {0.45f, 0.1f, 0.12f, 1});
    // The face looks down +z, the side the looks put the sad mouth on; a customer standing at the
    // bar is turned so that this side faces the bar's cameras. The features stand on the front of
    // the face, or of a fringe of hair that hangs in front of it.
    const engine::Vector3 size = face.size;
    float front = face.position.z + size.z * 0.5f;
    for (const ModelDef& part : hair) front = std::max(front, part.position.z + part.size.z * 0.5f);
    for (const float side : {-1.0f, 1.0f}) {
        // Seen from the front, the customer's left eye is on the viewer's right (-x once turned).
        const engine::Vector3 eye{face.position.x - side * size.x * 0.2f, face.position.y + size.y * 0.05f, front};
        AddModel(head, side < 0 ? "EyeLeft" : "EyeRight", {"Sphere", {size.x * 0.2f, size.y * 0.2f, size.z * 0.1f}, eye, ""}, white);
        AddModel(head, side < 0 ? "PupilLeft" : "PupilRight",
                 {"Sphere", {size.x * 0.1f, size.y * 0.1f, size.z * 0.05f}, eye + engine::Vector3{0, 0, size.z * 0.05f}, ""}, pupil);
    }
    AddModel(head, "Mouth",
             {"Cube", {size.x * 0.3f, size.y * 0.06f, size.z * 0.05f},
              {face.position.x, face.position.y - size.y * 0.2f, front + size.z * 0.02f}, ""},
             mouth);
}

}  // namespace content
