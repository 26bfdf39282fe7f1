// The op and parameter words of the script bytecode, shared by the interpreters and the compiler.
#pragma once
#include <cstdint>

namespace op {
// Expressions.
constexpr uint32_t Literal = 0x0000;
constexpr uint32_t Var0 = 0x0100;    // V0..V7: 0x0100..0x0107
constexpr uint32_t NegVar0 = 0x0108; // -V0..-V7: 0x0108..0x010f
constexpr uint32_t PlayerX = 0x0180;
constexpr uint32_t PlayerY = 0x0181;
constexpr uint32_t OwnX = 0x0182;
constexpr uint32_t OwnY = 0x0183;
constexpr uint32_t Sin = 0x0184;
constexpr uint32_t Cos = 0x0185;
constexpr uint32_t Atan = 0x0186;
constexpr uint32_t NegPlayerX = 0x0187;
constexpr uint32_t NegPlayerY = 0x0188;
constexpr uint32_t NegOwnX = 0x0189;
constexpr uint32_t NegOwnY = 0x018a;
constexpr uint32_t NegSin = 0x018b;
constexpr uint32_t NegCos = 0x018c;
constexpr uint32_t Atan2 = 0x018d; // the same value as Atan
constexpr uint32_t Add = 0x01f0;   // operand 1 is the right-hand side: b + a
constexpr uint32_t Sub = 0x01f1;   // b - a
constexpr uint32_t Mul = 0x01f2;   // (a * b) >> 8
constexpr uint32_t Div = 0x01f3;   // (b << 8) / a
constexpr uint32_t Mod = 0x01f4;   // ((b >> 8) mod (a >> 8)) << 8

// Structure.
constexpr uint32_t EndList = 0x0201;
constexpr uint32_t EndBlock = 0x0203;
constexpr uint32_t If = 0x0220;
constexpr uint32_t While = 0x0221;
constexpr uint32_t Goto = 0x0223;

// Assignments: target variable cell, then one expression.
constexpr uint32_t Assign = 0x0800;
constexpr uint32_t AddAssign = 0x0801;
constexpr uint32_t SubAssign = 0x0802;
constexpr uint32_t MulAssign = 0x0803;
constexpr uint32_t DivAssign = 0x0804;
constexpr uint32_t ModAssign = 0x0805;

// Comparisons: expression a, expression b.
constexpr uint32_t Equal = 0x0820;
constexpr uint32_t NotEqual = 0x0821;
constexpr uint32_t Greater = 0x0822;
constexpr uint32_t GreaterEqual = 0x0823;
constexpr uint32_t Less = 0x0824;
constexpr uint32_t LessEqual = 0x0825;

// Statements.
constexpr uint32_t Enemy = 0x1001;
constexpr uint32_t Boss = 0x1002;
constexpr uint32_t Init = 0x2000;
constexpr uint32_t Action = 0x2001;
constexpr uint32_t Destruct = 0x2002;
constexpr uint32_t Life = 0x3000;
constexpr uint32_t Score = 0x3002;
constexpr uint32_t Graphic = 0x3003;
constexpr uint32_t Flags = 0x3004;
constexpr uint32_t Bullet = 0x3800;
constexpr uint32_t Laser = 0x3801;
constexpr uint32_t Item = 0x3802;
constexpr uint32_t Order = 0x3803;
constexpr uint32_t Effect = 0x3804;
constexpr uint32_t Move = 0x3805;
constexpr uint32_t Aim = 0x3806;
constexpr uint32_t Wait = 0x3807;
constexpr uint32_t Vanish = 0x3808;
constexpr uint32_t WaitEnemies = 0x3809;
constexpr uint32_t Music = 0x8000;
constexpr uint32_t Event = 0x8001;
constexpr uint32_t Background = 0x8002;
constexpr uint32_t Sound = 0x8003;

// Parameter words inside a statement's list.
constexpr uint32_t ParamId = 0x4000;       // one literal cell
constexpr uint32_t ParamPos = 0x4001;      // x, y
constexpr uint32_t ParamSpeed = 0x4002;    // speed, angle (set)
constexpr uint32_t ParamAccel = 0x4003;    // acceleration, angular velocity (set)
constexpr uint32_t ParamAddSpeed = 0x4004; // speed, angle (add)
constexpr uint32_t ParamAddAccel = 0x4005; // acceleration, angular velocity (add)
constexpr uint32_t ParamShift = 0x4006;    // nested list of a bullet's delayed change
constexpr uint32_t ParamAttach = 0x4007;   // no operands
constexpr uint32_t ParamTime = 0x4008;     // one expression
constexpr uint32_t ParamDirection = 0x4009;
constexpr uint32_t ParamTurn = 0x400a;
constexpr uint32_t ParamWidth = 0x400b;
constexpr uint32_t AimAbsolute = 0x400c;
constexpr uint32_t AimPlayer = 0x400d;
constexpr uint32_t AimPoint = 0x400e;

// Ops whose cell takes the following file word as its argument.
constexpr bool takesArgument(uint32_t o) { return o == Literal || o == Goto; }
constexpr bool isVariable(uint32_t o) { return o >= Var0 && o <= Var0 + 7; }
} // namespace op

// What follows each word, for the compiler, the disassembler and the interpreters' dispatch.
namespace opinfo {

enum class Operands : uint8_t {
    None,        // nothing
    Literal,     // one literal cell
    Expression,  // one expression
    TwoExpr,     // two expressions
    List,        // parameter words up to 0x0201
    AimWord,     // one aim word
    OrderList,   // one kind cell, then a list
    LiteralOrExpression, // flags: a literal in init, an expression in action
};

// Which interpreters accept a statement, and in which blocks.
enum Where : uint16_t {
    StageInit = 1 << 0,
    StageAction = 1 << 1,
    EnemyInit = 1 << 2,
    EnemyAction = 1 << 3,
    EnemyDestruct = 1 << 4,
    BossAction = 1 << 5,
};

struct Word {
    uint32_t code;
    const char* name; // the compiler's keyword
    Operands operands;
    uint16_t where;   // statements only
};

// Statements of the three interpreters, with the blocks that accept them.
inline constexpr Word kStatements[] = {
    {op::Enemy, "enemy", Operands::List, StageAction | EnemyAction | EnemyDestruct | BossAction},
    {op::Boss, "boss", Operands::List, StageAction},
    {op::Life, "life", Operands::Literal, EnemyInit},
    {op::Score, "score", Operands::Literal, EnemyInit},
    {op::Graphic, "graphic", Operands::Literal, EnemyInit},
    {op::Flags, "flags", Operands::LiteralOrExpression, EnemyInit | EnemyAction},
    {op::Bullet, "bullet", Operands::List, EnemyAction | EnemyDestruct},
    {op::Laser, "laser", Operands::List, EnemyAction},
    {op::Item, "item", Operands::List, EnemyAction | EnemyDestruct},
    {op::Order, "order", Operands::OrderList, EnemyAction | EnemyDestruct},
    {op::Effect, "effect", Operands::List, StageAction | EnemyAction | EnemyDestruct},
    {op::Move, "move", Operands::List, EnemyAction},
    {op::Aim, "aim", Operands::AimWord, EnemyAction | EnemyDestruct},
    {op::Wait, "wait", Operands::Expression, StageAction | EnemyAction},
    {op::Vanish, "vanish", Operands::None, EnemyAction},
    {op::WaitEnemies, "waitenemies", Operands::Expression, StageAction},
    {op::ParamSpeed, "speed", Operands::TwoExpr, EnemyInit},
    {op::ParamAccel, "accel", Operands::TwoExpr, EnemyInit},
    {op::ParamTime, "time", Operands::Literal, StageInit},
    {op::Music, "music", Operands::Expression, StageAction},
    {op::Event, "event", Operands::Expression, StageAction},
    {op::Background, "background", Operands::None, StageAction},
    {op::Sound, "sound", Operands::Expression, StageAction | EnemyAction | EnemyDestruct},
    {op::EndBlock, "nop", Operands::None, StageAction | EnemyAction | EnemyDestruct | BossAction},
};

// Parameter words inside lists.
inline constexpr Word kParameters[] = {
    {op::ParamId, "id", Operands::Literal, 0},
    {op::ParamPos, "pos", Operands::TwoExpr, 0},
    {op::ParamSpeed, "speed", Operands::TwoExpr, 0},
    {op::ParamAccel, "accel", Operands::TwoExpr, 0},
    {op::ParamAddSpeed, "addspeed", Operands::TwoExpr, 0},
    {op::ParamAddAccel, "addaccel", Operands::TwoExpr, 0},
    {op::ParamShift, "shift", Operands::List, 0},
    {op::ParamAttach, "attach", Operands::None, 0},
    {op::ParamTime, "time", Operands::Expression, 0},
    {op::ParamDirection, "dir", Operands::Expression, 0},
    {op::ParamTurn, "turn", Operands::Expression, 0},
    {op::ParamWidth, "width", Operands::Expression, 0},
};

// The aim words after 0x3806.
inline constexpr Word kAimWords[] = {
    {op::AimAbsolute, "absolute", Operands::None, 0},
    {op::AimPlayer, "player", Operands::None, 0},
    {op::AimPoint, "point", Operands::None, 0},
};

// The parameter words each list statement accepts (the order list's vanish and aim are extra).
struct ListRule {
    uint32_t statement;
    uint16_t where; // blocks the rule applies to
    uint32_t accepted[8];
};
inline constexpr ListRule kListRules[] = {
    {op::Enemy, StageAction, {op::ParamId, op::ParamPos, op::ParamSpeed}},
    {op::Enemy, EnemyAction | EnemyDestruct, {op::ParamId, op::ParamPos, op::ParamSpeed, op::ParamAttach}},
    {op::Enemy, BossAction, {op::ParamId}},
    {op::Boss, StageAction, {op::ParamId, op::ParamPos}},
    {op::Bullet, EnemyAction | EnemyDestruct,
     {op::ParamId, op::ParamPos, op::ParamSpeed, op::ParamAccel, op::ParamShift, op::ParamAttach}},
    {op::Laser, EnemyAction, {op::ParamId, op::ParamTime, op::ParamDirection, op::ParamTurn, op::ParamWidth}},
    {op::Item, EnemyAction | EnemyDestruct, {op::ParamId, op::ParamPos}},
    {op::Effect, StageAction, {op::ParamId, op::ParamPos, op::ParamSpeed, op::ParamAccel}},
    {op::Effect, EnemyAction | EnemyDestruct, {op::ParamId, op::ParamPos, op::ParamSpeed, op::ParamAccel, op::ParamAttach}},
    {op::Move, EnemyAction, {op::ParamSpeed, op::ParamAccel, op::ParamAddSpeed, op::ParamAddAccel}},
    {op::Order, EnemyAction | EnemyDestruct, {op::ParamSpeed, op::ParamAccel, op::ParamAddSpeed, op::ParamAddAccel}},
    // The nested delayed change of a bullet.
    {op::ParamShift, EnemyAction | EnemyDestruct, {op::ParamTime, op::ParamSpeed, op::ParamAccel, op::ParamAddSpeed, op::ParamAddAccel}},
};

} // namespace opinfo
