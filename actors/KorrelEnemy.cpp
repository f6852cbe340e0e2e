/*
 * Builds an enemy from the kind and animations of the korrel table; hits change nothing.
 */
#include "actors/KorrelEnemy.h"

#include "actors/EnemyTables.h"

KorrelEnemy* KorrelEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::korrel();
    return setUpActor(new KorrelEnemy(), table.kind, frame, &table.anims);
}

void KorrelEnemy::Hit() {}
