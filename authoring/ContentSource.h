#pragma once
// The tag of the content loader's engine::Authoring specialisations: they fill the game's private
// authored fields from the JSON under content/ (settings assets) or from what the loader resolved
// (the references a template wires inside its object tree).

namespace authoring {

struct ContentSource {};

}  // namespace authoring
