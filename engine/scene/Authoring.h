#pragma once
// Authored fields of components and settings assets stay private, as they are in an editor.
// Whoever fills them from data specialises Authoring<T, Source> for its own Source tag (content
// loading uses one, each test fixture its own), and every authored class befriends the template:
//
//   class Level : public engine::Component {
//       template <class, class> friend struct engine::Authoring;
//       ...
//   };
//   template <> struct engine::Authoring<Level, ContentSource> { static void Apply(Level&, ...); };

namespace engine {

template <class T, class Source>
struct Authoring;

}  // namespace engine
