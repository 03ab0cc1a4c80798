#pragma once
/// The players of each pitch position. A position class adds nothing of its own: it is built
/// with (side, card, kit) like every player and plays by its role's priority list; the sides on
/// the left and right of a central position derive from it. The keeper is a class of his own.

#include "players/PlayerBase.h"
#include "players/positions/GK.h"
#include "players/roles/AttackingMidfielder.h"
#include "players/roles/AttackingWing.h"
#include "players/roles/Back.h"
#include "players/roles/Defender.h"
#include "players/roles/DefensiveMidfielder.h"
#include "players/roles/Midfielder.h"
#include "players/roles/Scorer.h"
#include "players/roles/Wing.h"

namespace Halvex::MatchEngine::Players::Positions {

class RB : public Back {
public:
    using Back::Back;
};
class LB : public Back {
public:
    using Back::Back;
};
class CB : public Defender {
public:
    using Defender::Defender;
};
class DMF : public DefensiveMidfielder {
public:
    using DefensiveMidfielder::DefensiveMidfielder;
};
class CMF : public Midfielder {
public:
    using Midfielder::Midfielder;
};
class LMF : public Wing {
public:
    using Wing::Wing;
};
class RMF : public Wing {
public:
    using Wing::Wing;
};
class AMF : public AttackingMidfielder {
public:
    using AttackingMidfielder::AttackingMidfielder;
};
class LW : public AttackingWing {
public:
    using AttackingWing::AttackingWing;
};
class RW : public AttackingWing {
public:
    using AttackingWing::AttackingWing;
};
class ST : public Scorer {
public:
    using Scorer::Scorer;
};
class CB_R : public CB {
public:
    using CB::CB;
};
class CB_L : public CB {
public:
    using CB::CB;
};
class DMF_R : public DMF {
public:
    using DMF::DMF;
};
class DMF_L : public DMF {
public:
    using DMF::DMF;
};
class CMF_L : public CMF {
public:
    using CMF::CMF;
};
class CMF_R : public CMF {
public:
    using CMF::CMF;
};
class AMF_R : public AMF {
public:
    using AMF::AMF;
};
class AMF_L : public AMF {
public:
    using AMF::AMF;
};
class ST_L : public ST {
public:
    using ST::ST;
};
class ST_R : public ST {
public:
    using ST::ST;
};

} // namespace Halvex::MatchEngine::Players::Positions
