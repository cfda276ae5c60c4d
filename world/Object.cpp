/*
 * Anchors the virtual destructor through which derived objects can be deleted.
 */
#include "world/Object.h"

Object::~Object() = default;
