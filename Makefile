# `make play` and `make test` do the whole set-up: missing Debian packages,
# configure, build, then play or test. Each target installs what it needs:
# `make play` building and playing alone; the tests, lint, fuzz and package
# tools come with their own targets.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
BUILD_PACKAGES = cmake g++ make pkg-config libsdl2-dev libepoxy-dev libglm-dev libbullet-dev \
  libopenal-dev libfluidsynth-dev libstb-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev zlib1g-dev \
  libtinygltf-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev
# What the game opens at run time: the GL driver, its fonts (Latin and
# Cyrillic, Arabic, Chinese), the SoundFont.
PLAY_PACKAGES = libgl1 libglx-mesa0 libgl1-mesa-dri fonts-dejavu-core fonts-noto-core fonts-wqy-microhei \
  timgm6mb-soundfont
# The tests, the benchmarks, the man page they check and the virtual display.
TEST_PACKAGES = libgtest-dev libgmock-dev libbenchmark-dev help2man xvfb xauth
PACKAGES = $(BUILD_PACKAGES) $(PLAY_PACKAGES) $(TEST_PACKAGES)
TESTING = ON

CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DSD_WERROR=ON
endif

.PHONY: deps configure build play test check-levels bench package lint clean fuzz test-sanitize screenshots art \
  check-art

# The models: each source under art/buses/ built by Blender into
# data/models/, one Blender a source, side by side. The built files are
# committed, so nothing else needs Blender. One thread each: the booleans
# then cut the same way every run.
ART_PACKAGES = blender python3-numpy
ART_SOURCES = $(wildcard art/buses/*.py)
ART_MODELS = $(patsubst art/buses/%.py,data/models/%.glb,$(ART_SOURCES))
BLENDER = blender --background --factory-startup --threads 1 --python-exit-code 1 --python art/build.py --
art: PACKAGES = $(ART_PACKAGES)
art: deps
	@printf '%s\n' $(ART_SOURCES) | xargs -P$(JOBS) -I{} sh -c \
	  '$(BLENDER) {} data/models/$$(basename {} .py).glb >/dev/null || { echo "make art: {} failed" >&2; exit 255; }'
	@art/check-fresh.sh

# The committed models pass the Khronos glTF Validator (Node.js and npm for
# this alone: Debian's, unless the machine has a Node.js of its own, which
# they would conflict with).
check-art: PACKAGES = $(if $(shell command -v npm),,nodejs npm)
check-art: deps
	art/check-fresh.sh
	art/validate.sh

# The fuzz targets and the sanitizer run build with clang, each in a folder
# of its own; `make test` stays on g++.
CLANG_PACKAGES = clang libclang-rt-14-dev
fuzz test-sanitize: PACKAGES += $(CLANG_PACKAGES)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = fuzz_level_file fuzz_level_draft fuzz_script fuzz_settings fuzz_progress_store fuzz_replay fuzz_replay_inputs \
  fuzz_options fuzz_model_file
SANITIZE_BUILD ?= build-sanitize
# -O1 with line tables for both clang builds: reports still name file and
# line, and a build costs far less than -O2 -g.
CHECK_OPT = -O1 -g1

# Root installs what is missing; anyone else through sudo, or, without it,
# is told the one line to run as root (exit 2).
deps:
	@missing=$$(for p in $(PACKAGES); do \
	  [ "$$(dpkg-query -W -f='$${db:Status-Status}' $$p 2>/dev/null)" = installed ] || echo $$p; done); \
	missing=$$(echo $$missing); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=; \
	  elif command -v sudo >/dev/null 2>&1; then sudo=sudo; \
	  else \
	    echo "Missing Debian packages; as root, run:" >&2; \
	    echo "apt-get install --no-install-recommends $$missing" >&2; \
	    exit 2; \
	  fi; \
	  echo "Installing: $$missing"; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$(TESTING) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The game alone: no tests built, none of their packages installed.
play: PACKAGES = $(BUILD_PACKAGES) $(PLAY_PACKAGES)
play: TESTING = OFF
play: configure
	cmake --build $(BUILD) -j$(JOBS) --target shuttle-duty
	$(BUILD)/src/shuttle-duty $(ARGS)

# Window tests need a display: use the one there is, or a virtual one.
test: build
	@if [ -n "$$DISPLAY" ]; then \
	  ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS); \
	else \
	  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS); \
	fi

# The shipped levels' geometry, one line a level.
check-levels: build
	$(BUILD)/src/shuttle-duty --check-levels

# glmark2 draws the floor the summary measures our frame against.
bench: PACKAGES += time glmark2-x11
bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; xvfb-run -a -s "-screen 0 1280x720x24" $$b; done
	@sh bench/summary.sh $(BUILD)

# Retakes docs/screenshots/ and its contact sheet (ImageMagick's montage,
# needed for this alone).
screenshots: PACKAGES += imagemagick
screenshots: build
	GAME=$(BUILD)/src/shuttle-duty xvfb-run -a -s "-screen 0 3840x2160x24" docs/screenshots/take.sh

# The Debian package, $(PACKAGE_BUILD)/shuttle-duty_<version>_<arch>.deb,
# built in a folder of its own with Debian's hardened build flags; the same
# sources give the same bytes wherever they are checked out (the changelog's
# date for every timestamp, the checkout's path mapped to "."). Debian keeps
# games in /usr/games and their data in /usr/share/games.
PACKAGE_BUILD ?= build-package
package: PACKAGES = $(BUILD_PACKAGES) $(PLAY_PACKAGES) help2man dpkg-dev file desktop-file-utils appstream lintian
package: deps
	export DEB_BUILD_MAINT_OPTIONS=hardening=+all SOURCE_DATE_EPOCH=$$(dpkg-parsechangelog -l packaging/changelog -STimestamp) && \
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	  -DCMAKE_INSTALL_BINDIR=games -DSD_INSTALL_DATADIR=share/games/shuttle-duty \
	  "-DCMAKE_C_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CFLAGS)" \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS) && \
	cmake --build $(PACKAGE_BUILD) -j$(JOBS) && \
	cd $(PACKAGE_BUILD) && cpack -G DEB

# The engine includes nothing of the game; then style: every C++ file
# formatted as .clang-format says, and clang-tidy
# (.clang-tidy) on the C++ sources changed since LINT_BASE: by default where
# this branch left main, or on main itself its last commit (a merge: all it
# brought in). Tidying the whole tree takes ~10 minutes on 2 cores;
# `make lint LINT_BASE=$(git rev-list --max-parents=0 HEAD)` does it.
lint: PACKAGES += clang-format clang-tidy
LINT_BASE ?= $(shell b=$$(git merge-base HEAD main 2>/dev/null); \
  if [ -n "$$b" ] && [ "$$b" != "$$(git rev-parse HEAD)" ]; then echo $$b; else echo HEAD~1; fi)
lint: configure
	tools/includes.sh --engine
	git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
	@files=$$(git diff --name-only --diff-filter=d $(LINT_BASE) -- '*.cpp'); \
	if [ -z "$$files" ]; then echo "clang-tidy: no C++ source changed since $(LINT_BASE)"; exit 0; fi; \
	echo "clang-tidy on $$(echo $$files | wc -w) files changed since $(LINT_BASE)"; \
	echo $$files | xargs -n1 -P$(JOBS) clang-tidy -p $(BUILD) --quiet

# Each target runs FUZZ_SECONDS; a crashing input is kept under
# $(FUZZ_BUILD)/fuzz/crashes and fails the run.
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSD_FUZZ=ON \
	  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(CHECK_OPT)" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(CHECK_OPT)"
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target $(FUZZ_TARGETS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The whole test suite under ASan and UBSan; leaks inside the GL driver and
# D-Bus are suppressed by tests/sanitizer-leaks.supp, nothing else. The GL
# driver is preloaded so it stays mapped at exit: a leak report can then
# name it instead of an unloaded module.
MESA_PRELOAD = $(addprefix /usr/lib/$(shell gcc -print-multiarch)/,libGLX_mesa.so.0 dri/swrast_dri.so)
test-sanitize: deps
	CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSD_SANITIZE=ON \
	  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(CHECK_OPT)" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(CHECK_OPT)"
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	xvfb-run -a -s "-screen 0 1280x720x24" env LD_PRELOAD="$(MESA_PRELOAD)" \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer-leaks.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD) $(PACKAGE_BUILD)
