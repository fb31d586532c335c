#include "platform/app/App.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"

int main(int argc, char** argv) {
  platform::Options options;
  if (auto exit = platform::Options::parse(argc, argv, options)) return *exit;
  platform::Application::setDataDirectory(SD_DATA_DIR);
  return platform::App::run(options, {});
}
