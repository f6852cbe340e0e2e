#include "actors/PolicemanEnemy.h"

#include "actors/EnemyTables.h"

PolicemanEnemy* PolicemanEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::policeman();
    return setUpActor(new PolicemanEnemy(), spec.kind, frame, &spec.anims);
}

void PolicemanEnemy::Hit() {}
