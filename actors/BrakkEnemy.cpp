#include "actors/BrakkEnemy.h"

#include "actors/EnemyTables.h"

BrakkEnemy* BrakkEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::brakk();
    return setUpActor(new BrakkEnemy(), spec.kind, frame, &spec.anims);
}

void BrakkEnemy::Hit() {}
