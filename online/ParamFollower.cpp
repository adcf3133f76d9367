#include "online/ParamFollower.h"

#include <QList>

namespace {

QList<ParamFollower *> &followers()
{
    static QList<ParamFollower *> list;
    return list;
}

} // namespace

ParamFollower::ParamFollower()
{
    followers().append(this);
}

ParamFollower::~ParamFollower()
{
    followers().removeOne(this);
}

void ParamFollower::TellAll(int16_t object)
{
    // A copy: a follower may close a window, and with it another follower,
    // while it is told.
    const QList<ParamFollower *> told = followers();
    for (ParamFollower *follower : told) {
        if (followers().contains(follower))
            follower->FollowParamValue(object);
    }
}
