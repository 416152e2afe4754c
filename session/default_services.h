#pragma once
// What a run makes for itself where its services leave a part empty: on a
// desktop, the scenes folder and the records file its options name. The
// browser page gives both, and links its own versions (frontends/web), so
// no file code goes into it.
#include <memory>

#include "engine/scene_source.h"
#include "records/records_storage.h"
#include "session/options.h"

namespace game {

std::unique_ptr<SceneSource> defaultSceneSource(const Options& options);
std::unique_ptr<RecordsStorage> defaultRecordsStorage(const Options& options);

}  // namespace game
