# ЗОРНАВИТЕЛЬ: build, run, test.
BUILD ?= build
MODE ?= manager
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all deps build run onefile install-closed test bench fuzz asan clean

all: build

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Starts the manager (or, with MODE=test, the testing station) on the demo data directory,
# made from data/demo when there is none; an existing one is never touched (remove it to get
# the demo data afresh).
DEMO_DATA = $(BUILD)/demo-data
run: build
	@[ -e $(DEMO_DATA) ] || $(BUILD)/tools/demo_data data/demo $(BUILD)/zul $(DEMO_DATA)
	@if [ "$(MODE)" = test ]; then $(BUILD)/zul/teststart $(DEMO_DATA); else $(BUILD)/zul/mgrstart $(DEMO_DATA); fi

# The one-file program: $(BUILD)/zul-onefile holds Zul_MAIN.PRG with the descriptors, forms
# and help inside it, and the two launchers.
onefile: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target zul_onefile

# The closed installation (run as root): the program into PREFIX, root's and read-only to the
# users, the main program with the rights of the group LAB; the data directory DATA closed to
# all but LAB; TEACHERS the teachers' group. ONEFILE=1 installs the one-file program.
PREFIX ?= /opt/zul
DATA ?= /srv/zul/data
LAB ?= zul-lab
TEACHERS ?= zul-teachers
ONEFILE ?=
install-closed: $(if $(ONEFILE),onefile,build)
	tools/install-closed.sh $(BUILD)/$(if $(ONEFILE),zul-onefile,zul) $(PREFIX) $(DATA) $(LAB) $(TEACHERS)

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# A short run of every fuzz target, on a separate clang build.
fuzz:
	@ZUL_NEED_FUZZ=1 tools/install-deps.sh
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZUL_FUZZ=ON -DZUL_TESTS=OFF -DZUL_BENCH=OFF \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer"
	cmake --build build-fuzz -j $(JOBS)
	@FUZZ_SECONDS=$${FUZZ_SECONDS:-20} JOBS=$(JOBS) tools/run-fuzzers.sh

# The tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
asan:
	$(MAKE) test BUILD=build-asan BUILD_TYPE=Debug CMAKE_FLAGS="-DZUL_SANITIZE=ON -DZUL_BENCH=OFF"

clean:
	rm -rf $(BUILD) build-asan build-fuzz
