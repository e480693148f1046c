# Thin wrapper over CMake. `make demo` converts the sample design, `make test` runs every
# test of the project (`make corpus` runs the reader over the public parsing corpus).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

.PHONY: all build demo test test-preview test-threads corpus format-check format bench fuzz windows test-windows dist clean \
  prerequisites install deb test-install

all: build

prerequisites:
	@sh tools/check_prerequisites.sh

build: prerequisites
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS)

# The program only: the demo needs no GoogleTest.
demo: prerequisites
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target zanthor
	@sh tools/demo.sh $(BUILD)

# A build folder configured without its tests fails here rather than passing with none.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --no-tests=error

# The sample design's preview page loaded in headless Chromium (installed when missing).
test-preview: build
	@sh tools/test_preview.sh $(BUILD)

# The tests that read and convert on several threads, and a generated design, under
# ThreadSanitizer (clang) in $(TSAN_BUILD).
TSAN_BUILD ?= build-tsan
test-threads: build
	@sh tools/test_threads.sh $(TSAN_BUILD) $(BUILD)

# Reads every file of a public JSON parsing corpus, which stays outside the project.
CORPUS ?= ../shared/corpus/JSONTestSuite/test_parsing
corpus:
	@test -d "$(CORPUS)" || { \
	  echo "make corpus: no corpus folder at $(CORPUS); name the folder of parsing files with CORPUS=DIR" >&2; \
	  exit 1; }
	@$(MAKE) --no-print-directory build
	ZANTHOR_CORPUS="$(abspath $(CORPUS))" $(BUILD)/zanthor_corpus_test

# The style of .clang-format: `make format-check` fails on any difference, `make format`
# rewrites the files.
CLANG_FORMAT ?= clang-format
FORMAT_FILES = $(shell find src tests fuzz bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
HAVE_CLANG_FORMAT = command -v $(CLANG_FORMAT) >/dev/null 2>&1 || { \
  echo "$(CLANG_FORMAT) is missing. Install it with:" >&2; \
  echo "  sudo apt-get install clang-format" >&2; exit 1; }
format-check:
	@$(HAVE_CLANG_FORMAT)
	@$(CLANG_FORMAT) --dry-run -Werror $(FORMAT_FILES)
	@echo "$(words $(FORMAT_FILES)) files formatted as .clang-format says"
format:
	@$(HAVE_CLANG_FORMAT)
	@$(CLANG_FORMAT) -i $(FORMAT_FILES)

bench: prerequisites
	@sh bench/run.sh

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS, seeded with
# the parsing corpus (read where it lies) and, for the export reader and the whole run,
# the sample design and its art map; the design target, which reads design files, is
# seeded with the level files and GlobalData.txt that converting the sample writes
# ($(FUZZ_BUILD)/design-seeds, made anew each time). New inputs go to
# $(FUZZ_BUILD)/corpus-<target>. A crash, a leak, a sanitizer report or an input slower
# than FUZZ_TIMEOUT seconds fails, prints the end of the fuzzer's report and leaves the
# input in $(FUZZ_BUILD)/.
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
FUZZ_TIMEOUT ?= 10
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
fuzz:
	@test -d "$(CORPUS)" || { \
	  echo "make fuzz: no parsing corpus at $(CORPUS); name its folder with CORPUS=DIR" >&2; \
	  exit 1; }
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DZANTHOR_FUZZ=ON -DBUILD_TESTING=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_parse fuzz_design fuzz_run zanthor
	sh tools/fuzz_design_seeds.sh $(FUZZ_BUILD)
	for target in fuzz_parse fuzz_design fuzz_run; do \
	  mkdir -p $(FUZZ_BUILD)/corpus-$$target; \
	  seeds=examples; [ $$target != fuzz_design ] || seeds=$(FUZZ_BUILD)/design-seeds; \
	  $(FUZZ_BUILD)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) \
	    -max_len=100000 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$$target- \
	    $(FUZZ_BUILD)/corpus-$$target $$seeds "$(CORPUS)" 2>$(FUZZ_BUILD)/$$target.log; \
	  status=$$?; grep -E '^#[0-9]+' $(FUZZ_BUILD)/$$target.log | tail -n 1; \
	  grep -E '^(Done|stat::)' $(FUZZ_BUILD)/$$target.log; \
	  if [ $$status -ne 0 ]; then \
	    grep -v -E '^#[0-9]+' $(FUZZ_BUILD)/$$target.log | tail -n 60 >&2; \
	    echo "make fuzz: $$target found a fault; see $(FUZZ_BUILD)/$$target.log" >&2; exit 1; fi; \
	done

# The Windows executable, cross-compiled: build-windows/zanthor.exe. `make test-windows`
# builds the tests there too, with GoogleTest from Debian's sources, and runs them under
# Wine; it also converts the sample design with both builds and compares the files.
WINDOWS_BUILD ?= build-windows
GTEST_SOURCE ?= /usr/src/googletest
WINDOWS_CMAKE = cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
HAVE_MINGW = command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || { \
  echo "Install the cross compiler: sudo apt-get install g++-mingw-w64-x86-64-posix" >&2; exit 1; }
windows:
	@$(HAVE_MINGW)
	$(WINDOWS_CMAKE) -DBUILD_TESTING=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

test-windows: build
	@$(HAVE_MINGW)
	@test -f $(GTEST_SOURCE)/CMakeLists.txt || { \
	  echo "Install GoogleTest's sources: sudo apt-get install googletest" >&2; exit 1; }
	$(WINDOWS_CMAKE) -DBUILD_TESTING=ON -DZANTHOR_GTEST_SOURCE=$(GTEST_SOURCE)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@sh tools/test_windows.sh $(WINDOWS_BUILD) $(BUILD)

# The release archives, in dist/: zanthor-<version>-linux-x86_64.tar.gz and
# zanthor-<version>-windows-x86_64.zip, each with the executable (stripped; the Linux
# one static), the README, the licence and the sample design, and SHA256SUMS beside
# them. The version is the project's version in CMakeLists.txt.
dist: build windows
	cmake --build $(BUILD) --target dist
	cmake --build $(WINDOWS_BUILD) --target dist

# The program (stripped), the manual page, the bash completion, the README, the licence
# and the sample design, installed under PREFIX (and DESTDIR, for a staged install).
PREFIX ?= /usr/local
DESTDIR ?=
install: prerequisites
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target zanthor zanthor_release_files
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# The Debian package, dist/zanthor_<version>_<architecture>.deb (CPack; needs dpkg-dev).
deb: prerequisites
	$(CONFIGURE)
	cmake --build $(BUILD) -j $(JOBS) --target deb

# Installs into a scratch prefix and runs what was installed; installs the Debian
# package with dpkg and removes it (as root); unpacks both archives and runs what they
# hold (the zip's under Wine). The archives and the package are made one after the
# other, even under -j, since they share the build folder.
test-install:
	@$(MAKE) --no-print-directory dist
	@$(MAKE) --no-print-directory deb
	@sh tools/test_install.sh $(BUILD) $(WINDOWS_BUILD)

# Every build folder of the Makefile, .ci/run, tools/ and bench/ (the benchmark's cached
# designs too); dist/ keeps the release archives.
clean:
	rm -rf $(sort $(BUILD) build build-assert build-sanitize build-portable build-bench \
	  $(FUZZ_BUILD) $(TSAN_BUILD) $(WINDOWS_BUILD))
