# `make play` and `make test` do the whole set-up: missing Debian packages,
# configure, build, then play or test.
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
PACKAGES = cmake g++ make pkg-config libsdl2-dev libepoxy-dev libglm-dev libbullet-dev \
  libopenal-dev libstb-dev nlohmann-json3-dev libfmt-dev libsqlite3-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core \
  libgl1 libglx-mesa0 libgl1-mesa-dri xvfb xauth \
  help2man dpkg-dev file desktop-file-utils appstream

CMAKE_FLAGS ?=
ifeq ($(CI),true)
  CMAKE_FLAGS += -DSD_WERROR=ON
endif

.PHONY: deps configure build play test bench package clean screenshots

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  sudo=$$( [ "$$(id -u)" -eq 0 ] || echo sudo ); \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/src/shuttle-duty $(ARGS)

# Window tests need a display: use the one there is, or a virtual one.
test: build
	@if [ -n "$$DISPLAY" ]; then \
	  ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS); \
	else \
	  xvfb-run -a -s "-screen 0 1280x720x24" ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS); \
	fi

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; xvfb-run -a -s "-screen 0 1280x720x24" $$b; done

# Retakes docs/screenshots/ and its contact sheet (ImageMagick's montage,
# needed for this alone).
screenshots: PACKAGES += imagemagick
screenshots: build
	GAME=$(BUILD)/src/shuttle-duty xvfb-run -a -s "-screen 0 2560x1440x24" docs/screenshots/take.sh

# The Debian package, $(BUILD)/shuttle-duty_<version>_<arch>.deb. Debian
# keeps games in /usr/games; the binary finds its data from there alike.
package: build
	cmake -S . -B $(BUILD) -DCMAKE_INSTALL_BINDIR=games
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
