#pragma once
// The tutorial's catalog stage object: a layer over the catalog's canvas with the pointing
// hand, made by the tutorial driver when the catalog stage starts.

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

namespace game {

class CatalogTutorialBuilder {
public:
    static constexpr char kTemplateBuilder[] = "CatalogTutorial";

    static void RegisterTemplate();
    static engine::Template Template();

private:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
