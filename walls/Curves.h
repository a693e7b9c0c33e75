// Curved walls: chains with arc steps. A chain is drawn in parts: each
// longest run of line steps by the builder (mitres, chamfers and round
// corners inside it), each arc step on its own, every row an arc about the
// step's centre. Where two parts meet (a seam) every row ends, on both
// sides, where its curve before the node crosses its curve after it, unless
// the two run on tangentially, the crossing lies too far away or a side has
// no curve for that row: then each ends at its own point. Round walls
// (circles, and arcs whose ends meet) are rings of whole circles.
#pragma once

#include <memory>
#include <vector>

#include "multiline/MultiLine.h"
#include "settings/Presets.h"
#include "walls/Chains.h"
#include "walls/Joints.h"
#include "walls/Junctions.h"

namespace Walls {

// The rows of one chain with arc steps, laid out before anything is drawn
// so that their bands can clip the other chains.
class CurvedChain {
 public:
  CurvedChain(const Chain& chain, const std::vector<ArcElement>& arcs,
              const Settings::TLineTable& preset, double scale, const Extent& extent,
              const JointEnds& joints);
  ~CurvedChain();
  CurvedChain(CurvedChain&&) noexcept;
  CurvedChain& operator=(CurvedChain&&) noexcept;
  CurvedChain(const CurvedChain&) = delete;
  CurvedChain& operator=(const CurvedChain&) = delete;

  // The band of the chain: quads along its runs, sectors along its arcs.
  void AppendBands(int chain, std::vector<BandQuad>& quads, std::vector<BandSector>& sectors) const;
  // Rows, caps at free ends (preset's caps as given), then the end edges at
  // ends that other lines meet: rows through clipped, end edges cut by
  // clipped and written to sink.
  void Draw(const Settings::TLineTable& preset, ClippingSink& clipped,
            MultiLine::ILineSink& sink) const;

  struct Layout;

 private:
  std::unique_ptr<Layout> layout_;
};

// A round wall: every enabled row a whole circle at radius r - d.
void DrawRoundWall(const MyFunc::Point& centre, double radius, const Settings::TLineTable& preset,
                   double scale, MultiLine::ILineSink& sink);

// The ring band of a round wall, when its preset has a band.
bool RoundWallBand(const MyFunc::Point& centre, double radius, const Extent& extent, int chain,
                   BandSector& sector);

} // namespace Walls
