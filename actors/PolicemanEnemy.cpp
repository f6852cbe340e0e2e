/*
 * Reads the policeman table for the kind and animations of a new actor; hits change nothing.
 */
#include "actors/PolicemanEnemy.h"

#include "actors/EnemyTables.h"

PolicemanEnemy* PolicemanEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::policeman();
    return setUpActor(new PolicemanEnemy(), table.kind, frame, &table.anims);
}

void PolicemanEnemy::Hit() {}
