# The two commands of the README: `make run` and `make test`. Each installs what is missing.
BUILD := build
NINJA_FILE := $(BUILD)/build.ninja

.PHONY: run test build deps bench serve paquet

deps:
	@bash scripts/install-deps.sh

ui/node_modules/.package-lock.json: ui/package-lock.json
	cd ui && npm ci --no-audit --no-fund

$(NINJA_FILE): CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps ui/node_modules/.package-lock.json $(NINJA_FILE)
	cmake --build $(BUILD)

# The window when there is a display; otherwise the browser mode and the address to open.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./$(BUILD)/kemora; else ./$(BUILD)/kemora --serve --port 8765; fi

serve: build
	./$(BUILD)/kemora --serve --port 8765

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j2
	cd ui && npm run --silent test:unit
	cd ui && npm run --silent test:e2e
	bash tests/desktop/fumee.sh
	bash tests/desktop/petit_ecran.sh
	bash tests/desktop/mise_a_jour.sh

bench: build
	@bash bench/lancer.sh $(BUILD)

# A signed Linux release and its manifest (README, developers' part):
#   make paquet CLE=~/.minisign/kemora.key ADRESSES="https://…/manifeste.json" [URL=… NOTES=… AUTORITE=… VERSION=… SORTIE=…]
# Variables given on make's command line reach the script as its environment.
paquet: build
	@bash scripts/paquet.sh $(BUILD)
