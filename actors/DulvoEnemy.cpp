#include "actors/DulvoEnemy.h"

#include "actors/EnemyTables.h"

DulvoEnemy* DulvoEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::dulvo();
    return setUpActor(new DulvoEnemy(), spec.kind, frame, &spec.anims);
}

void DulvoEnemy::Hit() {}
