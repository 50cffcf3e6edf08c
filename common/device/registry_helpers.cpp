// Registry helpers of the set (placeholder until the helpers land).
