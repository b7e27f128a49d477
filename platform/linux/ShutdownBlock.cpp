#include "../ShutdownBlock.h"

ShutdownBlock::ShutdownBlock (juce::Component&, const juce::String&)
{
}

ShutdownBlock::~ShutdownBlock() = default;
