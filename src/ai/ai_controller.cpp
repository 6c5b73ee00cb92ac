#include "ai/ai_controller.h"

namespace mu {

AiController::AiController(std::string name, SceneObject* parent) : SceneObject(std::move(name), parent) {}

void AiController::Initialize() { ++initializeCount; }

void AiController::UpdateState() { ++updateCount; }

void AiController::CheckTimer() {}

void AiController::OnDeath() {}

void AiController::ChangePositionPatrol() { ++changePositionPatrolCount; }

void AiController::ReversePatrolDirection() { ++reversePatrolDirectionCount; }

}  // namespace mu
