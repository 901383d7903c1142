# The two commands a newcomer needs:  make run   and   make test
BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= $(shell nproc)

.PHONY: all setup build run test test-sanitize sanitize-build bench fuzz clean

all: build

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Installs what is missing; returns at once when every package is there.
setup:
	scripts/setup

# Starts MIRUKA on the bundled sample logs.
run: setup
	$(MAKE) build
	MIRUKA_HOME=$${MIRUKA_HOME:-$(CURDIR)/$(BUILD)/home} ./$(BUILD)/miruka resources/samples/*.LOG

# Every test: the store, CLI and window suites, then the store and CLI suites
# again under AddressSanitizer and UBSan.
test: setup
	$(MAKE) build test-sanitize
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(SAN_BUILD)/build.ninja:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRUKA_SANITIZE=ON -DMIRUKA_GUI=OFF -DMIRUKA_BENCH=OFF

sanitize-build: $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)

test-sanitize: sanitize-build
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	scripts/bench

fuzz:
	scripts/fuzz

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
