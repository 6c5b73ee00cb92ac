#pragma once
// The monsters' shapes, made by code once at start-up: the soft round body, the ghost with its
// wavy tail, the crown and the bomb. Meshes are in a monster's local frame: the arena plane is x/y
// with the heading along +x, and the camera looks from -z, so "up" towards the viewer is -z.
// Body meshes come white; the monster paints them from the game manager's colour tables.
#include "actor/monster_types.h"
#include "platform/render_components.h"

namespace mu {
class ParticleSystem;
class SceneObject;
}  // namespace mu

namespace mu::monster_art {

// A plump rounded body of the given radius in the arena plane: a dome towards the camera, a little
// fuller at the front, a shallow base under the floor line.
Mesh MonsterBody(float radius);
// The ghost: a round head at the front and a longer, flatter tail at the back with a scalloped edge.
Mesh GhostBody(float radius);
// A golden five-pointed crown about 2.1 wide and 1.4 high, coloured in its vertices: a band with
// pearls on its points, a rim at its foot and a gem under every point (the front one blue). Its
// axis is the local -z, and its foot sits kCrownSeat above the origin along it: placed at the
// body's centre and leant back, it rides on the dome (see PlayerController::KeepCrownUpright).
Mesh Crown();
// The bomb: a dark ball of radius 1 with a fuse and a glowing tip, coloured in its vertices.
Mesh BombCore();
// A square face of the given side in the local x/y plane, facing -z (the eye mask's picture).
Mesh FaceQuad(float side);

// The skin particles, for the arena and the menus' preview alike: the kind decides the picture,
// the colour and the emission (premium stars in bursts, the special aura and country sparkles
// all the time), where they are shown decides the numbers. In the arena the system lives in its
// owner's space (it moves, turns and scales with the monster) and the monster replays the premium
// burst every few seconds; the menus draw it flat on a card-sized body (meta/menu_skin_fx.h):
// fewer, slower, longer-lived and shrinking, the premium burst repeating by itself every 1.5 s.
// Every setting the kinds differ in is written, so a system can be set up again as another kind.
enum class SkinParticleView { Arena, Menu };
void SetUpSkinParticle(ParticleSystem& ps, SkinParticleKind kind, SkinParticleView view = SkinParticleView::Arena);
// Puts the three owners round a body of the given kind (the ghost's is longer and flatter).
void PlaceSkinParticles(SceneObject& premium, SceneObject& special, SceneObject& country, bool ghost);

// Lowest point of the body towards the camera (local z of the dome's top) per unit of radius: the
// eye and mask pictures sit just above it.
inline constexpr float kDomeHeight = 0.8f;
// How far the crown's foot stands from its origin: a little inside the dome of a body of radius 2.5
// along a line some 40 degrees from straight up, so the rim sinks into the head.
inline constexpr float kCrownSeat = 1.92f;

}  // namespace mu::monster_art
