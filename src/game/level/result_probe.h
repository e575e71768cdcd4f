#pragma once

class SettlementPanel;
class SupplementStarsPanel;

// The result panels of the level now playing while they are open, for scripted players;
// nullptr when closed or never made. Looking does not open them.
SupplementStarsPanel* OpenResultOffer();
SettlementPanel* OpenResultPanel();
