#pragma once
/// The players of each pitch position. A position class adds nothing of its own: it is built
/// with (side, card, kit) like every player; the sides on the left and right of a central
/// position derive from it.

#include "players/PlayerBase.h"

namespace Halvex::MatchEngine::Players::Positions {

class GK : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class RB : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class LB : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class CB : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class DMF : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class CMF : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class LMF : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class RMF : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class AMF : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class LW : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class RW : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
};
class ST : public PlayerBase {
public:
    using PlayerBase::PlayerBase;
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
