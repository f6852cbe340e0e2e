#pragma once

#include "actors/EnemyTable.h"

#include <string>
#include <vector>

// The animation tables of the enemy classes, side by side so they read as one catalogue.
namespace EnemyTables {

// The 29-frame stun reel: die 01..05, then 04 05 ten times, then 04 03 02 01.
std::vector<std::string> stunReel(const std::string& prefix);
// Tuffle's 162-frame stun: 01, 02, then 08..58 three times, then 59..65.
std::vector<std::string> tuffleStunReel();

const EnemyTable& frog();
const EnemyTable& goose();
const EnemyTable& pomfo();
const EnemyTable& tuffle();
const EnemyTable& harrek();
const EnemyTable& policeman();
const EnemyTable& wyssa();
const EnemyTable& balance();
const EnemyTable& mebbin();
const EnemyTable& korrel();
const EnemyTable& dulvo();
const EnemyTable& plinna();
const EnemyTable& brakk();
const EnemyTable& normal();
const EnemyTable& strong();
const EnemyTable& invicible();

} // namespace EnemyTables
