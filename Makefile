# The two commands of the README: `make run` and `make test`. Each installs what is missing.
BUILD := build
NINJA_FILE := $(BUILD)/build.ninja
# The tests' own build, under AddressSanitizer and UndefinedBehaviorSanitizer: a read of freed
# memory or an undefined operation anywhere a test passes fails the run. `make run` keeps build/.
SAN := build-san
SAN_NINJA := $(SAN)/build.ninja

.PHONY: run test build build-san deps bench serve paquet test-mise-a-jour

deps:
	@bash scripts/install-deps.sh

ui/node_modules/.package-lock.json: ui/package-lock.json
	cd ui && npm ci --no-audit --no-fund

$(NINJA_FILE): CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SAN_NINJA): CMakeLists.txt
	cmake -S . -B $(SAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEMORA_SANITIZE=ON

build: deps ui/node_modules/.package-lock.json $(NINJA_FILE)
	cmake --build $(BUILD)

# Only what the tests run: the test program, the executable and the data generator.
build-san: deps ui/node_modules/.package-lock.json $(SAN_NINJA)
	cmake --build $(SAN) --target kemora_tests kemora-generer

# The window when there is a display; otherwise the browser mode and the address to open.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./$(BUILD)/kemora; else ./$(BUILD)/kemora --serve --port 8765; fi

serve: build
	./$(BUILD)/kemora --serve --port 8765

# Every suite on the sanitized executable, the desktop window's too (tests/desktop/commun.sh sets the
# sanitizer options Qt WebEngine's own code needs).
test: build-san
	ctest --test-dir $(SAN) --output-on-failure -j2
	cd ui && npm run --silent test:unit
	cd ui && KEMORA_EXECUTABLE=$(CURDIR)/$(SAN)/kemora npm run --silent test:e2e
	KEMORA_EXECUTABLE=$(CURDIR)/$(SAN)/kemora bash tests/desktop/fumee.sh
	KEMORA_EXECUTABLE=$(CURDIR)/$(SAN)/kemora bash tests/desktop/petit_ecran.sh
	KEMORA_EXECUTABLE=$(CURDIR)/$(SAN)/kemora bash tests/desktop/mise_a_jour.sh

# The update through the window alone (a release made by make paquet, installed and restarted).
test-mise-a-jour: build-san
	KEMORA_EXECUTABLE=$(CURDIR)/$(SAN)/kemora bash tests/desktop/mise_a_jour.sh

bench: build
	cmake --build $(BUILD) --target bancs
	@bash bench/lancer.sh $(BUILD)

# A signed Linux release and its manifest (README, developers' part):
#   make paquet CLE=~/.minisign/kemora.key ADRESSES="https://…/manifeste.json" [URL=… NOTES=… AUTORITE=… VERSION=… SORTIE=…]
# Variables given on make's command line reach the script as its environment.
paquet: build
	@bash scripts/paquet.sh $(BUILD)
