#include "actors/KorrelEnemy.h"

#include "actors/EnemyTables.h"

KorrelEnemy* KorrelEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::korrel();
    return setUpActor(new KorrelEnemy(), spec.kind, frame, &spec.anims);
}

void KorrelEnemy::Hit() {}
