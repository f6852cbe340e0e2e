#include "actors/PomfoEnemy.h"

#include "actors/EnemyTables.h"

PomfoEnemy* PomfoEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::pomfo();
    return setUpActor(new PomfoEnemy(), spec.kind, frame, &spec.anims);
}

void PomfoEnemy::Hit() {}
