/*
 * Holds the cell animation as JSON text and parses it into one controller that every caller
 * shares. State, trigger and child names are matched as text: CatalogAnimationController plays
 * "Reversed" by name and CatalogController sets "VISIBLE", so a rename must be made there too.
 */
#include "game/catalog/CatalogCellAnimation.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {

// SHOW is accepted only in Idle, while REVERSED and VISIBLE work from any state. Appear reaches
// full scale at 0.35 s, where its event fires, and passes to Visible when the 0.4 s clip ends.
// Idle leaves Content alone, so a part hidden beforehand stays hidden until Appear or Visible
// switches it on.
constexpr char kJson[] = R"({
  "parameters": [
    {"name": "SHOW", "type": "trigger"},
    {"name": "VISIBLE", "type": "trigger"},
    {"name": "REVERSED", "type": "trigger"}
  ],
  "clips": [
    {"name": "Idle", "length": 0.1,
     "curves": [
       {"path": "", "property": "scale.x", "keys": [{"time": 0, "value": 1}]},
       {"path": "", "property": "scale.y", "keys": [{"time": 0, "value": 1}]}
     ]},
    {"name": "Appear", "length": 0.4,
     "curves": [
       {"path": "", "property": "scale.x",
        "keys": [{"time": 0, "value": 0, "ease": "easeInOut"}, {"time": 0.35, "value": 1}]},
       {"path": "", "property": "scale.y",
        "keys": [{"time": 0, "value": 0, "ease": "easeInOut"}, {"time": 0.35, "value": 1}]},
       {"path": "Content", "property": "active", "keys": [{"time": 0, "value": true}]}
     ],
     "events": [{"time": 0.35, "function": "DisableAnimator"}]},
    {"name": "Visible", "length": 0.1,
     "curves": [
       {"path": "", "property": "scale.x", "keys": [{"time": 0, "value": 1}]},
       {"path": "", "property": "scale.y", "keys": [{"time": 0, "value": 1}]},
       {"path": "Content", "property": "active", "keys": [{"time": 0, "value": true}]}
     ]},
    {"name": "Reversed", "length": 0.32,
     "curves": [
       {"path": "", "property": "scale.x",
        "keys": [{"time": 0, "value": 1, "ease": "easeInOut"}, {"time": 0.3, "value": 0}]},
       {"path": "", "property": "scale.y",
        "keys": [{"time": 0, "value": 1, "ease": "easeInOut"}, {"time": 0.3, "value": 0}]}
     ]}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "Idle",
     "states": [
       {"name": "Idle", "clip": "Idle",
        "transitions": [{"to": "Appear", "conditions": [{"parameter": "SHOW"}]}]},
       {"name": "Appear", "clip": "Appear",
        "transitions": [{"to": "Visible", "hasExitTime": true, "exitTime": 1}]},
       {"name": "Visible", "clip": "Visible"},
       {"name": "Reversed", "clip": "Reversed"}
     ],
     "anyState": [
       {"to": "Reversed", "conditions": [{"parameter": "REVERSED"}]},
       {"to": "Visible", "conditions": [{"parameter": "VISIBLE"}]}
     ]}
  ]
})";

}  // namespace

std::shared_ptr<engine::AnimatorController> CatalogCellAnimation::Controller() {
    // The static is initialised on the first call only. A failed parse is therefore logged once,
    // and its empty result is returned for the rest of the run.
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        std::string error;
        auto parsed = engine::AnimatorController::Parse(kJson, "catalog_cell", error);
        if (!parsed) {
            engine::Log::Error("The catalog's cell animation does not parse: " + error);
        }
        return parsed;
    }();
    return controller;
}

}  // namespace game
