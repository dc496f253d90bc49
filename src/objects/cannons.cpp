// Cannons are map tiles armed when the hero comes within 18 columns moving
// toward them; their projectiles fly straight through everything at 2 pixels
// per frame, are turned by deflectors and vanish far from the hero.
#include "objects/objects.h"
#include "core/game_state.h"
#include "core/resources.h"
#include "world/level.h"
#include "player/player.h"
#include "platform/platform.h"
#include "platform/game_random.h"

// Tracks map cells that hold a cannon, fires shots from them, and moves every shot. scanAhead
// registers the cannons in the column 18 ahead of the hero's facing, drops cannons 20 columns the
// other way and calls the enemy spawner. countDownCannons lowers every timer by one, and
// updateProjectiles fires each active cannon whose timer is exactly 0, then moves, retires,
// deflects, hit-tests and draws each active projectile. Kinds 0 and 2 fire along the row and the
// others along the column. Kinds 0 and 1 reload after gameRandom() % 291 + 10 frames, and the
// others after 100. A shot aims at the hero's column or row when it is fired and keeps that
// direction until a deflector turns it.
enum { CANNON_SLOTS = 50, PROJECTILE_SLOTS = 300, IMAGE_PROJECTILE = 139 };
enum { DIR_LEFT = 1, DIR_RIGHT = 2, DIR_UP = 3, DIR_DOWN = 4 };

void clearCannons(CannonTable& table)
{
    for (int i = 0; i < CANNON_SLOTS; i++) table.active[i] = 0;
}

void clearProjectiles(ProjectileTable& table)
{
    for (int p = 0; p < PROJECTILE_SLOTS; p++) table.active[p] = 0;
}

static int cannonKind(int code)
{
    switch (code) {
    case TILE_CANNON_RANDOM_H: return 0;
    case TILE_CANNON_RANDOM_V: return 1;
    case TILE_CANNON_STEADY_H: return 2;
    default: return 3;
    }
}

// A cell already held by an active slot is not added again, so scanning the same column over many
// frames keeps one slot. When all 50 slots are active, the cannon is not registered at all. A new
// cannon fires after 10 timer ticks.
void registerCannon(CannonTable& cannons, const GameState& gs, int column, int row)
{
    for (int i = 0; i < CANNON_SLOTS; i++)
        if (cannons.active[i] && cannons.row[i] == row && cannons.column[i] == column) return;
    for (int i = 0; i < CANNON_SLOTS; i++) {
        if (cannons.active[i] == 1) continue;
        cannons.active[i] = 1;
        cannons.row[i] = row;
        cannons.column[i] = column;
        cannons.timer[i] = 10;
        cannons.kind[i] = cannonKind(mapCell(gs.level, row, column));
        return;
    }
}

void scanAhead(CannonTable& cannons, GameState& gs, EnemyTable& enemies)
{
    // With scrollX 1000, the hero is in column (1000+143)/16 = 71. When lastDir is 1, the look
    // column is 53 and the drop column is 91; otherwise they are 89 and 51.
    int heroCol = (gs.scrollX + 143) / 16;
    int lookCol = gs.lastDir == 1 ? heroCol - 18 : heroCol + 18;
    int dropCol = gs.lastDir == 1 ? heroCol + 20 : heroCol - 20;
    if (lookCol >= 0 && lookCol < LEVEL_COLUMNS)
        for (int r = 0; r < LEVEL_ROWS; r++)
            if (isCannon(mapCell(gs.level, r, lookCol))) registerCannon(cannons, gs, lookCol, r);
    spawnEnemiesAhead(gs, enemies);
    for (int i = 0; i < CANNON_SLOTS; i++)
        if (cannons.active[i] && cannons.column[i] == dropCol) cannons.active[i] = 0;
}

void countDownCannons(CannonTable& cannons)
{
    for (int i = 0; i < CANNON_SLOTS; i++) cannons.timer[i] -= 1;
}

void fireCannon(CannonTable& cannons, ProjectileTable& projectiles, int i, int heroCol, int heroRow)
{
    int kind = cannons.kind[i];
    cannons.timer[i] = kind <= 1 ? gameRandom() % 291 + 10 : 100;
    // The timer is reset before a free projectile slot is found, so a shot fired while all 300
    // slots are busy is lost, not delayed.
    for (int p = 0; p < PROJECTILE_SLOTS; p++) {
        if (projectiles.active[p] == 1) continue;
        projectiles.active[p] = 1;
        // On a tie, a horizontal shot from the hero's own column goes left, and a vertical shot
        // from his own row goes up.
        bool horizontal = kind == 0 || kind == 2;
        if (horizontal)
            projectiles.direction[p] = cannons.column[i] < heroCol ? DIR_RIGHT : DIR_LEFT;
        else
            projectiles.direction[p] = cannons.row[i] < heroRow ? DIR_DOWN : DIR_UP;
        projectiles.x[p] = 16 * cannons.column[i];
        projectiles.y[p] = 16 * cannons.row[i];
        return;
    }
}

// [deflector][direction] = new direction; 35 is slanted like "/", 36 like "\".
static const int DEFLECTED[2][5] = {
    {0, DIR_DOWN, DIR_UP, DIR_RIGHT, DIR_LEFT},
    {0, DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT},
};

void deflectProjectile(const GameState& gs, ProjectileTable& projectiles, int p)
{
    // The cell is taken from the position plus 4, and the shot turns only when it sits exactly on
    // that cell's corner. For example, (32,48) turns on cell column 2, row 3, but (34,48) does
    // not. Moving 2 pixels a frame from a multiple of 16, a shot lands on a corner every 8 frames.
    int a = (projectiles.x[p] + 4) / 16;
    int b = (projectiles.y[p] + 4) / 16;
    int code = mapCell(gs.level, b, a);
    bool onCell = projectiles.x[p] == 16 * a && projectiles.y[p] == 16 * b;
    int d = projectiles.direction[p];
    if (!onCell || d < 1 || d > 4) return;
    if (code == TILE_DEFLECT_UP)
        projectiles.direction[p] = DEFLECTED[0][d];
    else if (code == TILE_DEFLECT_DOWN)
        projectiles.direction[p] = DEFLECTED[1][d];
}

void drawProjectile(const GameState& gs, const ProjectileTable& projectiles, int p)
{
    platformBlit(SpriteImages[IMAGE_PROJECTILE], projectiles.x[p] - gs.scrollX, projectiles.y[p]);
}

void updateProjectiles(CannonTable& cannons, GameState& gs, ProjectileTable& projectiles)
{
    // The row uses the hero's y plus 17, so it tracks his feet rather than his top.
    int heroCol = (gs.scrollX + 143) / 16;
    int heroRow = (gs.heroY + 17) / 16;
    for (int i = 0; i < CANNON_SLOTS; i++)
        if (cannons.active[i] && cannons.timer[i] == 0) fireCannon(cannons, projectiles, i, heroCol, heroRow);
    for (int p = 0; p < PROJECTILE_SLOTS; p++) {
        if (!projectiles.active[p]) continue;
        switch (projectiles.direction[p]) {
        case DIR_UP: projectiles.y[p] -= 2; break;
        case DIR_DOWN: projectiles.y[p] += 2; break;
        case DIR_RIGHT: projectiles.x[p] += 2; break;
        case DIR_LEFT: projectiles.x[p] -= 2; break;
        default: break;
        }
        int d = projectiles.direction[p];
        // A horizontal shot is retired once it is more than 479 pixels past the hero's screen
        // position in its direction of travel. A vertical shot is retired once it is above y -19
        // or below y 219.
        if ((d == DIR_RIGHT && projectiles.x[p] - gs.scrollX - HERO_SCREEN_X > 479) ||
            (d == DIR_LEFT && gs.scrollX - projectiles.x[p] + HERO_SCREEN_X > 479) ||
            (d == DIR_UP && projectiles.y[p] < -19) || (d == DIR_DOWN && projectiles.y[p] > 219))
            projectiles.active[p] = 0;
        // A projectile just removed is still deflected, tested and drawn once.
        deflectProjectile(gs, projectiles, p);
        // Hits are tested only while the hero's hurt timer is 0, so shots pass harmlessly through
        // him during the cooldown.
        if (gs.hurtTimer == 0) projectileHit(gs, projectiles, p);
        drawProjectile(gs, projectiles, p);
    }
}
