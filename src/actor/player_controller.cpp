#include "actor/player_controller.h"

#include <algorithm>

namespace mu {

PlayerController::PlayerController(const MonsterConfig& config, std::string n, SceneObject* parent)
    : SceneObject(std::move(n), parent), config_(config) {}

PlayerController::~PlayerController() = default;

void PlayerController::Initialize() {}
void PlayerController::UpdateMe() {}
void PlayerController::CheckInfo() {}
void PlayerController::CheckPlayerSize() {}
float PlayerController::GetCellSize() const { return 0; }
float PlayerController::GetMaxCellSize() const { return 0; }
void PlayerController::ChangeCharacterType(CharacterType type) {}
void PlayerController::CheckCrown() {}
void PlayerController::ChangeRank(int32_t rank) {}
void PlayerController::OnDeath(int32_t lastScore, int32_t lastMass, PlayerController* killer) {}
void PlayerController::Death(int32_t lastScore, int32_t lastMass, PlayerController* killer) {}
void PlayerController::AiSpawnAgain() {}
void PlayerController::ChangeNickNameText() {}
SkinnedMeshRenderer* PlayerController::GetCurrentBodyRenderer() const { return nullptr; }
std::string PlayerController::GetSkinName() const { return {}; }
void PlayerController::Move(Vec3 inputVector) {}
void PlayerController::Boost() {}
void PlayerController::ThrowBomb() {}
void PlayerController::CheckBoostTimer() {}
void PlayerController::CheckBombTimer() {}
void PlayerController::CheckBoostSpeed() {}
void PlayerController::DisableTrail() {}
void PlayerController::CheckCameraSize() {}
void PlayerController::EatFood(int32_t xp) {}
void PlayerController::TakingDamage(PlayerController* killer) {}
void PlayerController::SetShield(float duration) {}
void PlayerController::ShieldOff() {}
void PlayerController::CheckGhostTimer() {}
void PlayerController::CheckBattleRoyaleSafe() {}
void PlayerController::BattleRoyaleAIChangePositionUnSafeArea() {}
void PlayerController::ChangeSkin(const Sprite& skinSprite, SkinType skinType, bool eyeMask) {}
void PlayerController::ChangeNickNameFont(const FontAsset& font) {}
void PlayerController::ChangeFlag(int32_t flagIndex) {}
void PlayerController::ChangeMeshMaterial(Material* material, PlayerVertexMaterialType type) {}
Bounds3 PlayerController::GetMeshBounds() const { return {}; }
void PlayerController::CreateMesh() {}
void PlayerController::SetEyeMaskMaterialPropertyBlock() {}
void PlayerController::SetSkinRenderer() {}
void PlayerController::SetSkinType() {}
void PlayerController::InitMeshColors() {}
void PlayerController::SetSortingLayers() {}
void PlayerController::SetEyeTransform() {}
void PlayerController::SetCrownTransform() {}
void PlayerController::CheckInfoCanvas() {}
void PlayerController::CheckShadow() {}
void PlayerController::CheckFoodMeshVisible() {}
void PlayerController::CheckSkinType() {}
void PlayerController::CheckShadowRenderer() {}
void PlayerController::CheckSortingOrder() {}
void PlayerController::CheckRendererVisible() {}
void PlayerController::CheckInfoCanvasVisible() {}
void PlayerController::CheckEatParticle(Color32 color) {}
void PlayerController::PlayDeathParticle() {}
void PlayerController::SetGhostOutline() {}
void PlayerController::CheckBehindObjects() {}
void PlayerController::CheckGhostOverlap() {}
void PlayerController::CheckPlayerVertexTransparentMaterial() {}
void PlayerController::UpdateAiState() {}
void PlayerController::CheckAiBattleRoyaleSafeArea() {}
void PlayerController::InitializeAi() {}
void PlayerController::OnDeathAi() {}
void PlayerController::BuildParts() {}
Vec2 PlayerController::FindSpawnPoint() const { return {}; }
void PlayerController::ApplyModeColorAndMass() {}
void PlayerController::CheckCharacterType() {}
void PlayerController::CheckPlayerType() {}
void PlayerController::CheckPlayerTypeAI() {}
void PlayerController::CheckPlayerTypePlayer() {}
void PlayerController::CheckBreakTime() {}
void PlayerController::SetBodyColliderEnabled(bool enabled) {}
void PlayerController::SetBoundsPosX(float x) {}

}  // namespace mu
