#include "actors/TuffleEnemy.h"

#include "actors/EnemyTables.h"

TuffleEnemy* TuffleEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::tuffle();
    return setUpActor(new TuffleEnemy(), spec.kind, frame, &spec.anims);
}

void TuffleEnemy::Hit() {}
