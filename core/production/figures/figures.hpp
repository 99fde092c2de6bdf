#pragma once
// Every production figure in one include: batch state and label, growth and days to
// target, pond volume / emptying dates / status, withdrawal period, conversion index.
// Build one ContexteProduction per command and pass it to each figure (see each header).
#include "core/production/figures/bassin.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/production/figures/conversion.hpp"
#include "core/production/figures/croissance.hpp"
#include "core/production/figures/alimentation.hpp"
#include "core/production/figures/delai_attente.hpp"
#include "core/production/figures/etat_lot.hpp"
