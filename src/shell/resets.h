// The three resets: newGame before every visit to the menu, nextLevel when
// a level is finished, loseLife when the hero dies (with its animation).
#pragma once

struct GameState;
struct CannonTable;
struct ProjectileTable;
struct EnemyTable;
struct PlatformTable;
struct FallingBlockTable;

void newGame(GameState& gs, CannonTable& cannons, ProjectileTable& projectiles,
             EnemyTable& enemies, PlatformTable& platforms, FallingBlockTable& blocks);
// showScreen is false only for tools that skip to a level without its screen.
void nextLevel(GameState& gs, PlatformTable& platforms, FallingBlockTable& blocks,
               CannonTable& cannons, ProjectileTable& projectiles, EnemyTable& enemies,
               bool showScreen = true);
void loseLife(GameState& gs, PlatformTable& platforms, FallingBlockTable& blocks,
              CannonTable& cannons, ProjectileTable& projectiles, char* nameBuffer,
              EnemyTable& enemies);
