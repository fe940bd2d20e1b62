# Two commands do everything on a fresh Debian machine:
#   make run    install what is missing, build, play in a window
#   make test   install what is missing (the browser build's packages too),
#               build with sanitizers, run every test
# and for the rest:
#   make build  the release programs in build/release
#   make install  the release build below PREFIX (/usr/local), DESTDIR honoured
#   make dist   the release tarball build/quorvane-VERSION.tar.gz and its .sha256
#   make deb    the Debian package, built offline, in build/ (checked by lintian)
#   make deb-chroot  the package built by an ordinary user in a clean chroot
#   make web    install emscripten, node and chromium, build the page and what a
#               static web host needs into build/web/ (open build/web/quorvane.html)
#   make bench  print figures (Dari 8's path search, idle CPU, press timing, the page)
#               and write them into bench/README.md
#   make fuzz   libFuzzer runs of the file and script readers, a long monkey run, the save stress
#   make clean  remove build/ (QV1.SAV and TARVELIN.PCX stay)

# What building and playing need (make run, make build, make install).
PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev hershey-fonts-data
JOBS     := $(shell nproc 2>/dev/null || echo 2)
# What make test needs besides: GoogleTest; a virtual X server, a window
# manager (for the test that moves the focus away from the game and back)
# and the tools that drive and read the window; the checks of the desktop
# entry, the metainfo and the manual page; git for the fresh clone the
# install test builds from.
TEST_PACKAGES := libgtest-dev xvfb xauth xdotool libx11-dev libxtst-dev openbox \
                 desktop-file-utils appstream man-db git
# The browser build and its tests.
WEB_PACKAGES := cmake make emscripten nodejs chromium hershey-fonts-data
# make bench: the window tests' tools, and X damage reports for frame times.
BENCH_PACKAGES := $(TEST_PACKAGES) libxdamage-dev time
# The package's build and its checks (autopkgtest is run when installed).
DEB_PACKAGES := cmake g++ make pkg-config libsdl2-dev libpng-dev libgtest-dev hershey-fonts-data \
                debhelper dpkg-dev lintian desktop-file-utils appstream man-db git
RUN_ARGS ?=
# The window and page tests spend most of their time waiting on the clock,
# not the processor, so the suite runs four more at once than there are
# cores (on two cores, six took 83 s where four took 104 s; eight, 82 s);
# the slow ones (COST in their CMakeLists) start first.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) + 4 )))
PREFIX ?= /usr/local
DESTDIR ?=
# make build's and make install's CMake build type; the install test of
# make test builds with None (no optimizing), since the install is the same.
BUILD_TYPE ?= Release
# make bench records this many minutes of play in the window, and replays them.
REPLAY_MINUTES ?= 5
# make bench sets the window's figures beside this commit's build.
TODAY_COMMIT ?= 5646cc7
# ...and the phone player's (the name entry, the first visit, updates, taps)
# beside the page and the window before they were mended.
PHONE_TODAY_COMMIT ?= 60acd2e
# make bench keeps each benchmark's lines here, for bench/README.md's table.
FIGURES := build/bench/figures
FIGURE = bash bench/figure.sh $(FIGURES)

.PHONY: run test deps deps-web build build-test web bench fuzz clean install deb dist deb-chroot
# Plain `make` builds; it does not start anything.
.DEFAULT_GOAL := build

# Installs what is missing: as root, or through sudo when it needs no
# password; otherwise prints the one command that would do it.
deps:
	@missing=""; \
	for p in $(PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	[ -z "$$missing" ] && exit 0; \
	install="apt-get install -y --no-install-recommends$$missing"; \
	if [ "$$(id -u)" = 0 ]; then as=""; \
	elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then as="sudo"; \
	else \
	  if command -v sudo >/dev/null 2>&1; then how="sudo apt-get update && sudo $$install"; \
	  else how="su -c 'apt-get update && $$install'"; fi; \
	  echo "Missing packages; install them with:  $$how"; exit 1; \
	fi; \
	echo "Installing:$$missing"; \
	log=$$(mktemp); \
	if $$as apt-get update -qq >$$log 2>&1 && \
	   $$as env DEBIAN_FRONTEND=noninteractive $$install -qq >>$$log 2>&1; then rm -f $$log; \
	else tail -n 20 $$log; rm -f $$log; echo "Installing failed: $$install"; exit 1; fi

deps-web:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WEB_PACKAGES)"

build: deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQV_TESTS=OFF -DCMAKE_INSTALL_PREFIX=$(PREFIX) >/dev/null
	cmake --build build/release -j $(JOBS)

# Played from the repository's folder, as the DOS game was: its best times
# and splash picture stay here, not in the player's data folder.
run: build
	@[ -f TARVELIN.PCX ] || ./build/release/make_splash TARVELIN.PCX
	./build/release/quorvane --data-dir . $(RUN_ARGS)

# The game, dari8-paths, the splash picture, the desktop entry, the icons,
# the metainfo and the manual pages below $(DESTDIR)$(PREFIX).
install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release

# The release tarball build/quorvane-VERSION.tar.gz and its .sha256, from
# the committed state (HEAD), byte for byte the same for the same commit.
dist:
	bash tools/make_dist.sh build

# dpkg-buildpackage, as root or as an ordinary user, on the release tarball
# of the tracked files with the working tree's edits (tools/make_deb.sh), so
# the package's build never sees build/ and never uses this Makefile; the
# .deb files land in build/, then lintian and (when installed) autopkgtest.
deb:
	@$(MAKE) --no-print-directory deps PACKAGES="$(DEB_PACKAGES)"
	JOBS=$(JOBS) bash tools/make_deb.sh build

# A maintainer's check, not part of make test: the package built as a
# distribution's build machine builds it, by an ordinary user in a clean
# bookworm chroot (debootstrap --variant=buildd, from this machine's apt
# sources, kept in build/chroot/base), with its tests, then again with
# nocheck and no GoogleTest, then lintian and autopkgtest in the chroot.
deb-chroot:
	@$(MAKE) --no-print-directory deps PACKAGES="debootstrap dpkg-dev git"
	JOBS=$(JOBS) bash tools/deb_chroot_check.sh build

build-test: deps deps-web
	@$(MAKE) --no-print-directory deps PACKAGES="$(TEST_PACKAGES)"
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
	cmake --build build/test -j $(JOBS)

# The ten slowest tests close the run, passed or not.
test: build-test
	cd build/test && status=0; ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(TEST_JOBS) || status=$$?; \
	  bash ../../tools/slowest_tests.sh; exit $$status

# The page and everything a static web host needs, in build/web/ (the
# emscripten build itself in build/emscripten); the page also opens from
# disk. With emscripten from Debian, nothing is downloaded.
web: deps-web
	emcmake cmake -S . -B build/emscripten -DCMAKE_BUILD_TYPE=Release -DQV_TESTS=OFF -DQV_WEB_SITE=$(CURDIR)/build/web >/dev/null
	cmake --build build/emscripten -j $(JOBS)
	@echo "Open build/web/quorvane.html in a browser, or serve build/web/ (python3 -m http.server -d build/web)"

# Prints how fast Dari 8 finds its cheapest path, how fast dari8-paths reads
# boards and a headless start ends, what a waiting game costs in CPU, how
# fast a press shows in the window, the window's CPU, memory and frame times
# (beside a plain SDL2 program), and the page's sizes and idle CPU (figures,
# not tests). Each figure stands beside the game at TODAY_COMMIT, built in
# build/bench-today. Release builds, with the window tests' tools. The
# figures are written into bench/README.md's table at the end.
bench: deps web
	@$(MAKE) --no-print-directory deps PACKAGES="$(BENCH_PACKAGES)"
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQV_BENCH=ON >/dev/null
	cmake --build build/bench -j $(JOBS) --target quorvane button_probe x_window_tool dari8-analysis-bench \
	  dari8-paths quorvane-no-sdl start-time-bench x_frames plain_sdl
	bash bench/build_today.sh $(TODAY_COMMIT) build/bench-today $(JOBS)
	rm -rf $(FIGURES)
	$(FIGURE) "Dari 8 cheapest path" build/bench/dari8-analysis-bench 10000
	$(FIGURE) "dari8-paths" bash bench/dari8_paths_input.sh build/bench/dari8-paths build/bench-today/dari8-paths
	$(FIGURE) "Headless start" bash bench/headless_start.sh build/bench/start-time-bench build/bench/quorvane \
	  build/bench/quorvane-no-sdl build/bench-today/quorvane
	$(FIGURE) "Idle: menu, page, farewell" bash bench/idle_menu.sh build/bench/quorvane 10
	$(FIGURE) "Idle: Dari 8" bash bench/idle_dari8.sh build/bench/quorvane 10
	$(FIGURE) "Idle: Dizu 9" bash bench/idle_dizu9.sh build/bench/quorvane 10
	$(FIGURE) "Idle: Vuzo 10" bash bench/idle_dial.sh build/bench/quorvane 10
	$(FIGURE) "Press timing" bash bench/press_timing.sh build/bench/tests/window/button_probe \
	  build/bench/tests/window/x_window_tool 24
	$(FIGURE) "Recordings and replays" bash bench/replay_figures.sh build/bench/quorvane \
	  build/bench-today/quorvane $(REPLAY_MINUTES)
	$(FIGURE) "The page" node bench/web_bench.mjs build/web 10 $$(bash bench/web_before.sh $(TODAY_COMMIT))
	$(FIGURE) "The window" bash bench/window_figures.sh build/bench-today build/bench
	bash bench/build_today.sh $(PHONE_TODAY_COMMIT) build/bench-phone-today $(JOBS)
	$(FIGURE) "Name entry, the window, before" bash bench/name_entry_window.sh "at $(PHONE_TODAY_COMMIT)" \
	  build/bench-phone-today/quorvane build/bench/tests/window/x_window_tool
	$(FIGURE) "Name entry, the window" bash bench/name_entry_window.sh now build/bench/quorvane \
	  build/bench/tests/window/x_window_tool
	$(FIGURE) "The page on a phone" node bench/phone_bench.mjs build/web build/emscripten/quorvane_node.js \
	  $$(bash bench/web_before.sh $(PHONE_TODAY_COMMIT) build/bench-web-phone-today) build/bench-web-phone-today/src
	bash bench/write_readme.sh $(FIGURES) bench/README.md

# libFuzzer runs of the best-times loader, the splash reader and the script
# parser (clang, AddressSanitizer, UndefinedBehaviorSanitizer), FUZZ_RUNS
# executions each, figures at the end; then the monkey player's long run in
# the sanitized test build, from a new seed each time unless MONKEY_SEED is
# given; then eight games saving STRESS_SAVES times each into one QV1.SAV,
# once undisturbed and once killed STRESS_KILLS times at random moments,
# and sixteen games saving STRESS_SHARED_SAVES times each, killed at random,
# as three users saving into a folder their group shares (as root only;
# otherwise it says it is skipped); then eight games saving
# STRESS_READER_SAVES times each, without and with a reader holding a read
# lock on the file, and sixteen, killed at random, as the three users with
# a reader outside their group; and sixteen games taking STRESS_TURNS turns
# each while a reader's lock comes and goes, no two turns at once.
FUZZ_RUNS ?= 10000000
MONKEY_EVENTS ?= 100000
MONKEY_SEED ?= $(shell date +%s)
STRESS_SAVES ?= 2000
STRESS_KILLS ?= 400
# Each of sixteen games: 16,000 saves in all, every time distinct.
STRESS_SHARED_SAVES ?= 1000
STRESS_READER_SAVES ?= 300
STRESS_TURNS ?= 50000
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(TEST_PACKAGES) clang libclang-rt-14-dev"
	CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON -DQV_TESTS=OFF >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzz_score_file fuzz_splash fuzz_script
	bash fuzz/run_fuzzers.sh build/fuzz $(FUZZ_RUNS) $(JOBS)
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON >/dev/null
	cmake --build build/test -j $(JOBS) --target monkey save_stress turn_stress
	cd build/test/tests/monkey/work && ../monkey --events $(MONKEY_EVENTS) --seed $(MONKEY_SEED)
	mkdir -p build/test/tests/stress/work/long
	cd build/test/tests/stress/work/long && ../../save_stress --processes 8 --saves $(STRESS_SAVES) && \
	  ../../save_stress --processes 8 --saves $(STRESS_SAVES) --kills $(STRESS_KILLS) --seed $(MONKEY_SEED) && \
	  ../../save_stress --processes 16 --saves $(STRESS_SHARED_SAVES) --kills $(STRESS_KILLS) --users 3 --seed $(MONKEY_SEED) && \
	  ../../save_stress --processes 8 --saves $(STRESS_READER_SAVES) && \
	  ../../save_stress --processes 8 --saves $(STRESS_READER_SAVES) --readers 1 --seed $(MONKEY_SEED) && \
	  ../../save_stress --processes 16 --saves $(STRESS_READER_SAVES) --kills $(STRESS_KILLS) --users 3 --readers 1 \
	    --seed $(MONKEY_SEED) && \
	  ../../turn_stress --processes 16 --turns $(STRESS_TURNS) --seed $(MONKEY_SEED)

clean:
	rm -rf build
