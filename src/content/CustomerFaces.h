#pragma once
// A customer's face: two eyes and a mouth made of primitives on the front of a head.

#include <vector>

#include "content/ContentBuilder.h"
#include "content/ContentSet.h"

namespace engine {
class SceneObject;
}

namespace content {

/// Adds eyes and a mouth to `head`, on the front (-z) of its face model or of the hair before it;
/// called by the customer templates.
void AddCustomerFace(engine::SceneObject& head, const ModelDef& face, const std::vector<ModelDef>& hair);

}  // namespace content
