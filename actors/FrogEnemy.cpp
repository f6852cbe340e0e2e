#include "actors/FrogEnemy.h"

#include "actors/EnemyTables.h"

FrogEnemy* FrogEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::frog();
    return setUpActor(new FrogEnemy(), spec.kind, frame, &spec.anims);
}

void FrogEnemy::Hit() {}
