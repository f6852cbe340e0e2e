#pragma once

#include "actors/EnemySpec.h"

#include <string>
#include <vector>

// The animation tables of the enemy classes, side by side so they read as one catalogue.
namespace EnemyTables {

// The 29-frame stun reel: die 01..05, then 04 05 ten times, then 04 03 02 01.
std::vector<std::string> stunReel(const std::string& prefix);
// Tuffle's 162-frame stun: 01, 02, then 08..58 three times, then 59..65.
std::vector<std::string> tuffleStunReel();

const EnemySpec& frog();
const EnemySpec& goose();
const EnemySpec& pomfo();
const EnemySpec& tuffle();
const EnemySpec& harrek();
const EnemySpec& policeman();
const EnemySpec& wyssa();
const EnemySpec& balance();
const EnemySpec& mebbin();
const EnemySpec& korrel();
const EnemySpec& dulvo();
const EnemySpec& plinna();
const EnemySpec& brakk();
const EnemySpec& normal();
const EnemySpec& strong();
const EnemySpec& invicible();

} // namespace EnemyTables
