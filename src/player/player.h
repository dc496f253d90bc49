// The hero: collision probes, movement, sprites, coins and armour, the crane
// hook, launch pads and checkpoints.
#pragma once

struct GameState;
struct PlatformTable;
struct FallingBlockTable;
struct EnemyTable;
struct CannonTable;
struct ProjectileTable;

// Probes: 1 yes, 0 no.
int probeRight(const GameState& gs);
int probeLeft(const GameState& gs);
int probeUp(const GameState& gs);
int probeDown(const GameState& gs);
int probeDeadly(int inAir, int heroX, int heroY, int level);
int probeLadder(const GameState& gs);
int probeCoin(const GameState& gs, int x, int y);
// The moving platform the hero stands on (or has sunk one pixel into), 99 for none.
int findPlatformUnderHero(const GameState& gs, const PlatformTable& table);

// Movement, steps M1 to M16 of a play frame.
void readProbes(GameState& gs);
void speedToStep(GameState& gs);
void climbStep(GameState& gs);
void fallStep(GameState& gs, const PlatformTable& platforms);
void riseStep(GameState& gs);
void fallSpeedFromTick(GameState& gs);
void walkStep(GameState& gs);
void jumpLimitFromStep(GameState& gs);
void moveFindPlatform(GameState& gs, const PlatformTable& platforms);  // M1, M2
void moveAccelerate(GameState& gs);                                    // M3
void moveLadders(GameState& gs);                                       // M4, M5
void moveBody(GameState& gs, const PlatformTable& platforms);          // M6 to M12
void moveWalkAnimation(GameState& gs);                                 // M13
void moveAfterHeroDrawn(GameState& gs);                                // M14
void moveEndOfFrame(GameState& gs);                                    // M15
void moveAfterChecks(GameState& gs);                                   // M16

// Sprites.
int heroImage(const GameState& gs);  // sprite slot, or 0 for no image this frame
void drawHero(const GameState& gs);

// Coins and armour.
void collectCoins(GameState& gs);
void takeCoin(GameState& gs, int row, int column);
void buyArmour(GameState& gs);
void armourButton(GameState& gs, int side);
void projectileHit(GameState& gs, const ProjectileTable& projectiles, int p);

// Crane hook.
int findCraneButton(GameState& gs);
void pressCraneButton(GameState& gs);
void craneStep(GameState& gs);
// The hook at rest above the screen and no button in hand: the resets that
// reload the map (a new game, a lost life) call it.
void putCraneAtRest(GameState& gs);
void drawSinkingButton(const GameState& gs);

// Launch pads.
int launchTest(const GameState& gs);

// Checkpoints.
void setCheckpoint(GameState& gs);
void checkpointFlagFall(GameState& gs);
void drawFlag(const GameState& gs);
