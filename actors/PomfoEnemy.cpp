/*
 * Creates an actor with the kind and animations of the pomfo table; hits change nothing.
 */
#include "actors/PomfoEnemy.h"

#include "actors/EnemyTables.h"

PomfoEnemy* PomfoEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::pomfo();
    return setUpActor(new PomfoEnemy(), table.kind, frame, &table.anims);
}

void PomfoEnemy::Hit() {}
