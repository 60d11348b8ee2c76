/*
 * Gives each object, copies included, its own liveness token and the next id, and clears the flag
 * on destruction.
 */
#include "platform/Object.h"

namespace engine {

namespace {
std::uint64_t nextObjectId = 1;
}

Object::Object() : token_(std::make_shared<LifeToken>()), id_(nextObjectId++) {}

Object::Object(const Object& other) : name(other.name), token_(std::make_shared<LifeToken>()), id_(nextObjectId++) {}

Object::~Object() { token_->alive = false; }

}  // namespace engine
