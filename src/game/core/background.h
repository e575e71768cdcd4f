#pragma once

#include "engine/core/component.h"

// The persistent backdrop object; the game is played with one pointer only.
class Background : public engine::Component {};
