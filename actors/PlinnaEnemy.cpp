/*
 * Gives a new actor the kind and animations of the plinna table; hits change nothing.
 */
#include "actors/PlinnaEnemy.h"

#include "actors/EnemyTables.h"

PlinnaEnemy* PlinnaEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::plinna();
    return setUpActor(new PlinnaEnemy(), table.kind, frame, &table.anims);
}

void PlinnaEnemy::Hit() {}
