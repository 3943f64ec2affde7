#include "challenges/DBChallengeResources.h"

#include "core/db/RowAccess.h"

DBChallengeResources::DBChallengeResources(int challengeResourcesId) {
    db::readById(*this, db::userDatabase(),
                 "SELECT * FROM challenge_resources WHERE challenge_resources_id=?", challengeResourcesId,
                 db::Failure::MessageLine);
}

std::unique_ptr<DBChallengeResources> DBChallengeResources::create() {
    return std::make_unique<DBChallengeResources>();
}

std::unique_ptr<DBChallengeResources> DBChallengeResources::create(int challengeResourcesId) {
    return std::make_unique<DBChallengeResources>(challengeResourcesId);
}
