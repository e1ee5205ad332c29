"""Builds the main food database ZLT10000.db from USDA SR24 food files."""
