// The page gives its session every part (scenes compiled in, records in
// local storage), so it has no desktop defaults to link.
#include "platform/result.h"
#include "session/default_services.h"

namespace game {

std::unique_ptr<SceneSource> defaultSceneSource(const Options&) {
  throw FatalError("the page starts its game with the scenes compiled into it");
}

std::unique_ptr<RecordsStorage> defaultRecordsStorage(const Options&) {
  throw FatalError("the page starts its game with its records in local storage");
}

}  // namespace game
