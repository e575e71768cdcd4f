/*
 * Defines the two shared factory pointers, null until an onCreate sets them.
 */
#include "game/pool/boom_effect_factory.h"
#include "game/pool/level_item_factory.h"

BoomEffectFactory* BoomEffectFactory::Instance = nullptr;
LevelItemFactory* LevelItemFactory::Instance = nullptr;
